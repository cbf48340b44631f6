#pragma once

#include "features/conversation/presentation/providers/composer_key.h"

#include "framework/async/time_source.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class InkIconButton;
class ProviderContainer;
class QLabel;
class QProgressBar;

// The recorded voice clip above the composer's input: play or pause, a fixed 20-bar
// waveform (lively while playing), the length, the upload state (progress, or a retry
// after a failure) and removal. Its texts follow the app's language (`textContext`).
class ComposerVoicePreview : public QWidget {
    Q_OBJECT
public:
    static const QList<int>& waveformBars();

    ComposerVoicePreview(ProviderContainer& container, ComposerKey key, TimeSource& time,
                         bool desktopLayout, QWidget* textContext, std::function<void()> onRetry,
                         QWidget* parent = nullptr);

    QString durationText() const;
    InkIconButton* playButton() const { return play_; }
    InkIconButton* retryButton() const { return retry_; }
    InkIconButton* removeButton() const { return remove_; }
    bool showsProgress() const;
    // How many waveform bars fit: all 20 on desktop, else floor(width / 5) at most 20.
    static int barsShown(bool desktopLayout, int width);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void retranslate();

    ProviderContainer& container_;
    ComposerKey key_;
    QPointer<QWidget> textContext_;
    InkIconButton* play_ = nullptr;
    QWidget* waveform_ = nullptr;
    QLabel* duration_ = nullptr;
    QProgressBar* progress_ = nullptr;
    InkIconButton* retry_ = nullptr;
    InkIconButton* remove_ = nullptr;
};
