#pragma once

#include "core/audio/audio_player_state.h"
#include "features/attachment/domain/entities/attachment.h"

#include <QWidget>

#include <optional>

class ProviderContainer;
class QLabel;

// A voice or audio attachment over the shared player: a round play/pause button, the
// file's name and the position over the length. Starting it stops any other clip.
class AudioAttachmentWidget : public QWidget {
    Q_OBJECT
public:
    AudioAttachmentWidget(ProviderContainer& container, Attachment attachment, bool isOwn,
                          std::optional<QString> slug, QWidget* parent = nullptr);

    const AudioClipView& view() const { return view_; }
    QString timeText() const;
    // Where the clip plays from: its local file while sending, else its full address.
    static QString sourceOf(const Attachment& attachment);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void apply(const AudioClipView& view);
    QRectF buttonRect() const;

    ProviderContainer& container_;
    Attachment attachment_;
    bool isOwn_;
    std::optional<QString> slug_;
    AudioClipView view_;
    QLabel* name_;
    QLabel* time_;
};
