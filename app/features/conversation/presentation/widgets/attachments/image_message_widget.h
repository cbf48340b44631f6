#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "features/conversation/presentation/widgets/image_viewer/full_screen_image_view.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class AttachmentImageView;
class ProviderContainer;

// One picture of a message. Outside a mosaic it is at most maxWidthPx wide and
// maxHeightPx high in the picture's own proportions; as a mosaic tile it fills the box the
// mosaic gives it. Another member's picture in a message with an auto-delete window is
// veiled until its self-delete clock has started. A click opens the image viewer; on
// another member's self-deleting image it first starts the message's clock.
class ImageMessageWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxWidthPx = 260;
    static constexpr int maxHeightPx = 280;
    static constexpr int defaultHeightPx = 180;

    struct Inputs {
        Attachment attachment;
        bool isOwn = false;
        std::optional<QString> slug;
        bool allowImageEditing = false;
        std::optional<int> autoDeleteSeconds;
        std::optional<QString> messageId;
        QList<Attachment> gallery;
        bool isTile = false;
    };

    ImageMessageWidget(ProviderContainer& container, Inputs inputs, QWidget* parent = nullptr);

    const Inputs& inputs() const { return inputs_; }
    bool isVeiled() const;
    // What the viewer opened by a click is given.
    FullScreenImageView::Inputs viewerInputs() const;
    // Whether a click starts the message's self-delete clock before opening.
    bool startsClockOnOpen() const;
    AttachmentImageView* imageView() const { return view_; }

    bool hasHeightForWidth() const override { return !inputs_.isTile; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refreshVeil();
    void openViewer();

    ProviderContainer& container_;
    Inputs inputs_;
    AttachmentImageView* view_;
    bool pressed_ = false;
};
