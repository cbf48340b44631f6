#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "features/conversation/presentation/widgets/image_viewer/full_screen_image_view.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <optional>

class AttachmentImageView;
class ProviderContainer;
class QHBoxLayout;
class QLabel;

// One picture of a message. Outside a mosaic it reserves the size it was last laid out
// at (250 × 200 the first time), is at most maxHeightPx high and carries chips in its
// bottom-right corner: the size, "Open download folder" when a copy was saved, and the
// expand mark unless the file was purged. As a mosaic tile it fills the box the mosaic
// gives it and has no chips and no remembered size. Another member's picture in a message
// with an auto-delete window is blurred until its self-delete clock has started. A click
// opens the image viewer; on another member's self-deleting image it first starts the
// message's clock, without waiting for the server.
class ImageMessageWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxWidthPx = 260;
    static constexpr int maxHeightPx = 280;
    static constexpr QSize stateBoxSize{250, 200};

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
    // The resized address when there is one, else the file's.
    QString previewAddress() const;

    // The chips shown now (none on a tile).
    std::optional<QString> sizeChipText() const;
    QToolButton* downloadFolderChip() const { return folderButton_; }
    bool showsExpandChip() const;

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
    void layoutPicture();
    void followClocks();
    void refreshChips();
    void placeChips();
    void recordLaidOutSize();
    void openViewer();
    std::optional<QSize> rememberedSize() const;
    std::optional<QSize> drawnPictureSize(int width) const;
    QSize reservedBox() const;
    std::optional<QString> savedPath() const;

    ProviderContainer& container_;
    Inputs inputs_;
    AttachmentImageView* view_;
    QWidget* chips_ = nullptr;
    QHBoxLayout* chipRow_ = nullptr;
    QPointer<QToolButton> folderButton_;
    QLabel* sizeLabel_ = nullptr;
    QWidget* expandChip_ = nullptr;
    QSize recorded_;
    bool pressed_ = false;
    bool followsClocks_ = false;
};
