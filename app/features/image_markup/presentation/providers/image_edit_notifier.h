#pragma once

#include "core/types/result.h"
#include "features/image_markup/data/markup_sticker_images.h"
#include "features/image_markup/domain/entities/image_edit_state.h"
#include "features/image_markup/domain/entities/image_markup_editor_key.h"
#include "framework/state/notifier.h"

#include <QByteArray>
#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

struct MarkupComposite;

// What the editor's export and stickers run on; tests count or replace them.
struct ImageMarkupServices {
    // compositeMarkup by default.
    std::function<QCoro::Task<Result<QByteArray>>(MarkupComposite)> composite;
    // MarkupStickerImages::decodeAsset by default.
    MarkupStickerImages::Decoder decodeSticker;
    // appTemporaryDirectory by default; empty when no private folder can be had.
    std::function<QString()> temporaryFolder;
};

// The one owner of an open markup editor's state. "Recorded" operations go through the
// history (one undo step each), "patched" ones change the current image without a step;
// with no current image every image operation does nothing.
class ImageEditNotifier : public Notifier<ImageEditState> {
public:
    static constexpr char logName[] = "ImageEditNotifier";

    explicit ImageEditNotifier(const ImageMarkupEditorKey& key, ImageMarkupServices services = {});
    ~ImageEditNotifier() override;

    const ImageMarkupEditorKey& key() const { return key_; }
    // Shared with the painters, which compare it by identity.
    const std::shared_ptr<MarkupStickerImages>& stickers() const { return stickers_; }

    // The batch. `load` keeps a list longer than `maxItems` whole.
    void load(const QList<ImageEditItem>& items, int maxItems, bool opensToolRail);
    void addItems(const QList<ImageEditItem>& items);
    void select(int index);
    void removeCurrent();

    // Tools and rails. `setTool` never clears the tool; `closeCrop` is the way back.
    void setTool(MarkupTool tool);
    void closeCrop();
    void openToolRail();
    void toggleColorRail();
    void toggleExpiryRail();
    void toggleStickerPicker();
    void setStrokeColor(QRgb color);
    void setStrokeSize(int size);
    void setExpiry(const MessageExpiry& expiry);

    // The crop of the current image; a gesture is `beginCropDrag` then patched steps.
    void beginCropDrag();
    void dragHandle(CropHandle handle, QPointF step, double imageAspect);
    void moveCrop(QPointF step);
    void setCropAspect(CropAspect aspect, double imageAspect);
    // `imageAspect` is the shown width over height before the turn.
    void rotate(double imageAspect);
    void flipHorizontally();

    // Strokes and overlays of the current image.
    void addStroke(const ImageMarkupStroke& stroke);
    void selectOverlay(std::optional<int> index);
    void beginOverlayDrag();
    void beginOverlayResize();
    void moveSelectedOverlay(QPointF step);
    // An absolute scale, clamped as the overlay's `scaledTo` does.
    void resizeSelectedOverlay(double scale);
    void removeSelectedOverlay();
    void beginTextEntry(QPointF anchor);
    void commitText(const QString& text);
    // Placed on the image that is current once the sticker is decoded.
    QCoro::Task<void> addSticker(QString asset);

    void undo();
    void redo();

    // Writes every edited image to the private temporary folder and publishes the batch
    // as `exported` (untouched images go out as they are), or a failure.
    QCoro::Task<void> exportImages();

protected:
    ImageEditState build(Ref&) override { return ImageEditState{}; }

private:
    void mutateCurrent(const std::function<ImageEditItem(const ImageEditItem&)>& change);
    void patchCurrent(const std::function<ImageEditItem(const ImageEditItem&)>& change);
    void replaceCurrent(ImageEditItem item);
    void addOverlay(const ImageMarkupOverlay& overlay);
    void failSticker(const QString& message);
    void fail(const QString& message);
    QCoro::Task<std::optional<EditedImage>> writeEdited(ImageEditItem item);

    ImageMarkupEditorKey key_;
    ImageMarkupServices services_;
    std::shared_ptr<MarkupStickerImages> stickers_;
    int failureCount_ = 0;
    int exportCounter_ = 0;
};
