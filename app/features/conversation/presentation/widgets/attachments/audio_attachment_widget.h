#pragma once

#include "core/audio/audio_player_state.h"
#include "features/attachment/domain/entities/attachment.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class ProviderContainer;
class QLabel;

// A voice or audio attachment over the shared player: play/pause (a spinner while
// loading), a bar waveform coloured up to the position (the clip's stored waveform when
// this device recorded it, else a fixed pattern of 20 bars), the time and size, and the
// download control. A playback failure replaces the bars with its text and a tap anywhere
// tries again. A purged clip is the cleaned-up chip instead.
class AudioAttachmentWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int barWidthPx = 3;
    static constexpr int barGapPx = 1;

    AudioAttachmentWidget(ProviderContainer& container, Attachment attachment, bool isOwn,
                          std::optional<QString> slug, QWidget* parent = nullptr);

    const AudioClipView& view() const { return view_; }
    QString timeText() const;
    QString sizeText() const;
    // The failure text shown in place of the bars; empty without one.
    QString failureText() const;
    QList<int> bars() const { return bars_; }
    // How many bars are drawn as played.
    int playedBarCount() const;
    QWidget* downloadControl() const { return download_; }
    bool isCleanedUp() const { return cleanedUp_; }

    // Bar heights in pixels: 6 + sample / 100 × 14 per stored sample (clamped to 0 … 100),
    // or the fixed 20-bar pattern without samples.
    static QList<int> barHeights(const std::optional<QList<int>>& samples);
    // Position over duration, 0 without a duration.
    static double progressOf(const AudioClipView& view);
    // Minutes (not capped) and seconds, each two digits.
    static QString formatDuration(std::chrono::milliseconds duration);
    // Where the clip plays from: its local file while sending, else its full address.
    static QString sourceOf(const Attachment& attachment);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply(const AudioClipView& view);
    void refreshDownload();
    void refreshTexts();
    QRectF buttonRect() const;
    QRectF barsRect() const;

    ProviderContainer& container_;
    Attachment attachment_;
    bool isOwn_;
    std::optional<QString> slug_;
    AudioClipView view_;
    QList<int> bars_;
    bool cleanedUp_ = false;
    QLabel* time_ = nullptr;
    QLabel* size_ = nullptr;
    QLabel* failure_ = nullptr;
    QWidget* trailing_ = nullptr;
    QPointer<QWidget> download_;
    int spinnerAngle_ = 0;
};
