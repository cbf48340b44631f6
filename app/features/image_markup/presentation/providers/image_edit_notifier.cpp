/*
 * Holds the open editor's images and tool choices in one ImageEditState and changes it by
 * publishing a new copy through setState. Recorded edits pass through mutateCurrent, which takes
 * the undo snapshot, and drag steps through patchCurrent; both end in replaceCurrent. A drag
 * therefore needs its begin call first, or its steps have no undo entry of their own. Points and
 * crops are fractions of the shown image, while stroke widths and overlay scales are relative to
 * its shown width, so rotate has to rescale them.
 */
#include "features/image_markup/presentation/providers/image_edit_notifier.h"

#include "core/logging/dev_log.h"
#include "features/image_markup/domain/entities/markup_geometry.h"
#include "features/image_markup/presentation/widgets/image_markup_compositor.h"
#include "shared/data_directories.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kNewTextScale = 0.102;
constexpr double kNewStickerScale = 0.113;

// Replaces a NaN or infinite component with 0 and keeps the other, so (NaN, 0.1) becomes (0, 0.1).
// A NaN would otherwise pass through std::clamp and end up in the stored crop or overlay position.
QPointF finiteStep(QPointF step) {
    return {std::isfinite(step.x()) ? step.x() : 0.0, std::isfinite(step.y()) ? step.y() : 0.0};
}

ImageMarkupServices withDefaults(ImageMarkupServices services) {
    if (!services.composite) {
        services.composite = [](MarkupComposite composite) {
            return compositeMarkup(std::move(composite));
        };
    }
    if (!services.decodeSticker) {
        services.decodeSticker = &MarkupStickerImages::decodeAsset;
    }
    if (!services.temporaryFolder) {
        services.temporaryFolder = &appTemporaryDirectory;
    }
    return services;
}

} // namespace

// stickers_ is built from services_.decodeSticker once the defaults are in. This relies on
// services_ being declared before stickers_ in the class, because members are initialised in
// declaration order.
ImageEditNotifier::ImageEditNotifier(const ImageMarkupEditorKey& key, ImageMarkupServices services)
    : key_(key), services_(withDefaults(std::move(services))),
      stickers_(std::make_shared<MarkupStickerImages>(services_.decodeSticker)) {
}

ImageEditNotifier::~ImageEditNotifier() {
    // Decodes still running end as "Editor closed" and drop their images.
    stickers_->dispose();
}

// Loading and the batch.

void ImageEditNotifier::load(const QList<ImageEditItem>& items, int maxItems, bool opensToolRail) {
    ImageEditState next;
    next.items = items;
    next.maxItems = maxItems;
    next.isToolRailOpen = opensToolRail;
    setState(std::move(next));
}

void ImageEditNotifier::addItems(const QList<ImageEditItem>& items) {
    if (items.isEmpty()) {
        return;
    }
    // With maxItems 10 and 8 images present, adding 5 takes the first 2 and selects index 8, the
    // first newcomer. Room can be negative, since load accepts a batch longer than maxItems.
    const qsizetype room = state().maxItems - state().items.size();
    if (room <= 0) {
        return;
    }
    QList<ImageEditItem> next = state().items;
    const int first = int(next.size());
    next.append(items.mid(0, std::min(room, items.size())));
    setState(state().copyWith({.items = std::move(next), .index = first}));
}

void ImageEditNotifier::select(int index) {
    if (index >= 0 && index < state().items.size()) {
        setState(state().copyWith({.index = index}));
    }
}

void ImageEditNotifier::removeCurrent() {
    const ImageEditState& now = state();
    if (now.items.isEmpty() || !now.current()) {
        return;
    }
    QList<ImageEditItem> next = now.items;
    next.removeAt(now.index);
    // Removing index 1 of 3 keeps index 1, which now shows the following image; removing index 2
    // of 3 steps back to 1. Removing the sole image leaves index 0 with an empty list.
    const int index = now.index >= next.size() ? std::max(0, int(next.size()) - 1) : now.index;
    setState(now.copyWith({.items = std::move(next), .index = index}));
}

// Tools and rails.

void ImageEditNotifier::setTool(MarkupTool tool) {
    const ImageEditState& now = state();
    // Choosing the active tool again toggles the picker for the sticker tool and does nothing for
    // the others.
    if (now.tool == tool) {
        if (tool == MarkupTool::sticker) {
            setState(now.copyWith({.isStickerPickerOpen = !now.isStickerPickerOpen}));
        }
        return;
    }
    setState(now.copyWith({.tool = tool,
                           .isStickerPickerOpen = tool == MarkupTool::sticker,
                           .isEditingText = false,
                           .clearSelectedOverlay = true}));
}

void ImageEditNotifier::closeCrop() {
    if (state().tool == MarkupTool::crop) {
        setState(state().copyWith({.isToolRailOpen = true, .clearTool = true}));
    }
}

void ImageEditNotifier::openToolRail() {
    setState(state().copyWith({.isToolRailOpen = true}));
}

void ImageEditNotifier::toggleColorRail() {
    setState(state().copyWith({.isColorRailOpen = !state().isColorRailOpen}));
}

void ImageEditNotifier::toggleExpiryRail() {
    setState(state().copyWith({.isExpiryRailOpen = !state().isExpiryRailOpen}));
}

void ImageEditNotifier::toggleStickerPicker() {
    setState(state().copyWith({.isStickerPickerOpen = !state().isStickerPickerOpen}));
}

void ImageEditNotifier::setStrokeColor(QRgb color) {
    if (color != state().strokeColor) {
        setState(state().copyWith({.strokeColor = color}));
    }
}

void ImageEditNotifier::setStrokeSize(int size) {
    // A size of 14 is stored as 10, and 0 as 1. Comparing after the clamp avoids a state change
    // when the limit is already set.
    const int clamped = std::clamp(size, 1, 10);
    if (clamped != state().strokeSize) {
        setState(state().copyWith({.strokeSize = clamped}));
    }
}

void ImageEditNotifier::setExpiry(const MessageExpiry& expiry) {
    setState(state().copyWith({.expiry = expiry, .isExpiryRailOpen = false}));
}

// Crop.

void ImageEditNotifier::beginCropDrag() {
    // Leaves the image as it is but records a snapshot, so the patched steps that follow are
    // undone together. It also empties the redo stack.
    mutateCurrent([](const ImageEditItem& item) { return item; });
}

void ImageEditNotifier::dragHandle(CropHandle handle, QPointF step, double imageAspect) {
    patchCurrent([&](const ImageEditItem& item) {
        ImageEditItem next = item;
        next.crop =
            resizeCrop(item.crop, finiteStep(step), handle, ratio(item.cropAspect), imageAspect);
        return next;
    });
}

void ImageEditNotifier::moveCrop(QPointF step) {
    patchCurrent([&](const ImageEditItem& item) {
        const QPointF safe = finiteStep(step);
        const MarkupRect& crop = item.crop;
        // The crop keeps its size and stops at the edge: with left 0.2 and right 0.7, a step of
        // 0.5 is cut to 0.3, giving 0.5 to 1.0. The std::max keeps the upper bound from falling
        // below the lower one, which std::clamp does not allow.
        const double dx = std::clamp(safe.x(), -crop.left, std::max(-crop.left, 1 - crop.right));
        const double dy = std::clamp(safe.y(), -crop.top, std::max(-crop.top, 1 - crop.bottom));
        ImageEditItem next = item;
        next.crop = {crop.left + dx, crop.top + dy, crop.right + dx, crop.bottom + dy};
        return next;
    });
}

void ImageEditNotifier::setCropAspect(CropAspect aspect, double imageAspect) {
    mutateCurrent([&](const ImageEditItem& item) {
        ImageEditItem next = item;
        next.cropAspect = aspect;
        // An aspect without a ratio leaves the crop alone; one with a ratio replaces it with a
        // fresh fit, whatever the user had dragged.
        if (const std::optional<double> shape = ratio(aspect)) {
            next.crop = fitAspect(*shape, imageAspect);
        }
        return next;
    });
}

void ImageEditNotifier::rotate(double imageAspect) {
    // A zero-sized image gives no aspect to scale by; sizes then stay as they are.
    const double factor = std::isfinite(imageAspect) && imageAspect > 0 ? imageAspect : 1.0;
    mutateCurrent([&](const ImageEditItem& item) {
        ImageEditItem next = item;
        next.quarterTurns = (item.quarterTurns + 1) % 4;
        const std::optional<double> shape = ratio(item.cropAspect);
        // The turn swaps the image's sides, so a fixed shape is fitted anew to the inverse aspect
        // (2.0 becomes 0.5), while a free crop turns with the picture.
        next.crop = shape ? fitAspect(*shape, 1 / factor) : rotateRectCw(item.crop);
        QList<ImageMarkupStroke> strokes;
        strokes.reserve(item.strokes.size());
        for (const ImageMarkupStroke& stroke : item.strokes) {
            ImageMarkupStroke turned = stroke;
            for (QPointF& point : turned.points) {
                point = rotatePointCw(point);
            }
            // The turn makes the old height the new shown width, so the fraction must change for
            // the line to look equally thick. On a 400x200 image the factor is 2: 0.01 of 400 is 4
            // pixels before the turn, and 0.02 of 200 is 4 after it.
            turned.width = stroke.width * factor;
            strokes.append(std::move(turned));
        }
        next.strokes = std::move(strokes);
        QList<ImageMarkupOverlay> overlays;
        overlays.reserve(item.overlays.size());
        for (const ImageMarkupOverlay& overlay : item.overlays) {
            // Not through scaledTo: the scale follows the image, unclamped.
            ImageMarkupOverlay turned = movedTo(overlay, rotatePointCw(overlayPosition(overlay)));
            std::visit([factor](auto& o) { o.scale *= factor; }, turned);
            overlays.append(std::move(turned));
        }
        next.overlays = std::move(overlays);
        return next;
    });
}

void ImageEditNotifier::flipHorizontally() {
    mutateCurrent([](const ImageEditItem& item) {
        ImageEditItem next = item;
        next.flipHorizontal = !item.flipHorizontal;
        // Crop, stroke points and overlay positions are mirrored along with the flag, so the
        // markup stays over the same part of the picture. Widths and scales need no change because
        // the sides keep their lengths.
        next.crop = flipRectH(item.crop);
        QList<ImageMarkupStroke> strokes;
        strokes.reserve(item.strokes.size());
        for (const ImageMarkupStroke& stroke : item.strokes) {
            ImageMarkupStroke mirrored = stroke;
            for (QPointF& point : mirrored.points) {
                point = flipPointH(point);
            }
            strokes.append(std::move(mirrored));
        }
        next.strokes = std::move(strokes);
        QList<ImageMarkupOverlay> overlays;
        overlays.reserve(item.overlays.size());
        for (const ImageMarkupOverlay& overlay : item.overlays) {
            overlays.append(movedTo(overlay, flipPointH(overlayPosition(overlay))));
        }
        next.overlays = std::move(overlays);
        return next;
    });
}

// Strokes and overlays.

void ImageEditNotifier::addStroke(const ImageMarkupStroke& stroke) {
    if (stroke.points.isEmpty()) {
        return;
    }
    mutateCurrent([&](const ImageEditItem& item) {
        ImageEditItem next = item;
        next.strokes.append(stroke);
        return next;
    });
}

void ImageEditNotifier::selectOverlay(std::optional<int> index) {
    if (!index) {
        setState(state().copyWith({.clearSelectedOverlay = true}));
        return;
    }
    const ImageEditItem* item = state().current();
    if (item && *index >= 0 && *index < item->overlays.size()) {
        setState(state().copyWith({.selectedOverlay = *index}));
    }
}

void ImageEditNotifier::beginOverlayDrag() {
    if (state().selectedOverlay) {
        mutateCurrent([](const ImageEditItem& item) { return item; });
    }
}

void ImageEditNotifier::beginOverlayResize() {
    beginOverlayDrag();
}

void ImageEditNotifier::moveSelectedOverlay(QPointF step) {
    const std::optional<int> selected = state().selectedOverlay;
    if (!selected) {
        return;
    }
    const QPointF safe = finiteStep(step);
    patchCurrent([&](const ImageEditItem& item) {
        // Undo and redo replace the overlays without setting selectedOverlay, so the index may no
        // longer match one; the image then stays unchanged.
        if (*selected < 0 || *selected >= item.overlays.size()) {
            return item;
        }
        ImageEditItem next = item;
        const QPointF centre = overlayPosition(item.overlays.at(*selected)) + safe;
        // The centre is held inside the image: 0.9 plus a step of 0.3 gives 1.2 and is stored as
        // 1.0.
        next.overlays[*selected] =
            movedTo(item.overlays.at(*selected),
                    QPointF(std::clamp(centre.x(), 0.0, 1.0), std::clamp(centre.y(), 0.0, 1.0)));
        return next;
    });
}

void ImageEditNotifier::resizeSelectedOverlay(double scale) {
    const std::optional<int> selected = state().selectedOverlay;
    if (!selected || !std::isfinite(scale)) {
        return;
    }
    patchCurrent([&](const ImageEditItem& item) {
        if (*selected < 0 || *selected >= item.overlays.size()) {
            return item;
        }
        ImageEditItem next = item;
        next.overlays[*selected] = scaledTo(item.overlays.at(*selected), scale);
        return next;
    });
}

void ImageEditNotifier::removeSelectedOverlay() {
    const std::optional<int> selected = state().selectedOverlay;
    if (!selected) {
        return;
    }
    const ImageEditItem* item = state().current();
    if (item && *selected >= 0 && *selected < item->overlays.size()) {
        mutateCurrent([&](const ImageEditItem& current) {
            ImageEditItem next = current;
            next.overlays.removeAt(*selected);
            return next;
        });
    }
    // Cleared also when the index matched no overlay. Left in place after a removal, it would
    // select the overlay that slid into the gap.
    setState(state().copyWith({.clearSelectedOverlay = true}));
}

void ImageEditNotifier::beginTextEntry(QPointF anchor) {
    const bool finite = std::isfinite(anchor.x()) && std::isfinite(anchor.y());
    setState(state().copyWith({.isEditingText = true,
                               .textAnchor = finite ? anchor : QPointF(0.5, 0.5),
                               .clearSelectedOverlay = true}));
}

void ImageEditNotifier::commitText(const QString& text) {
    const QPointF anchor = state().textAnchor;
    const QString trimmed = text.trimmed();
    // Text entry ends even when the text is blank or there is no image. The item is looked up
    // after this call, because its pointer refers into the state that setState replaces.
    setState(state().copyWith({.isEditingText = false}));
    const ImageEditItem* item = state().current();
    if (trimmed.isEmpty() || !item) {
        return;
    }
    addOverlay(TextOverlay{anchor, kNewTextScale, trimmed, state().strokeColor,
                           item->captionWrapFraction()});
}

QCoro::Task<void> ImageEditNotifier::addSticker(QString asset) {
    if (!state().current()) {
        co_return;
    }
    const LifetimeToken alive = guard();
    // This local pointer keeps the sticker store in existence during the wait even if the notifier
    // goes away, and alive has to be checked before a member is used again.
    const std::shared_ptr<MarkupStickerImages> stickers = stickers_;
    QCoro::Task<Result<QImage>> loading = stickers->load(asset);
    const Result<QImage> loaded = co_await loading;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = loaded.failure()) {
        failSticker(failure->message);
        co_return;
    }
    // The user may have switched or removed images during the decode, so the current one is looked
    // up afresh. Without an editable image the sticker is dropped with no message.
    const ImageEditItem* item = state().current();
    if (!item || !item->isEditable()) {
        co_return;
    }
    const QImage& image = loaded.success()->data;
    // A 200x100 sticker gets aspect 2.0; a height of 0 gives 1.0 instead of a division by zero.
    const double aspect = image.height() > 0 ? double(image.width()) / image.height() : 1.0;
    addOverlay(StickerOverlay{item->placementCentre(), kNewStickerScale, asset, aspect});
}

void ImageEditNotifier::addOverlay(const ImageMarkupOverlay& overlay) {
    const ImageEditItem* item = state().current();
    if (!item) {
        return;
    }
    // The count before the append is the new overlay's index: with 2 present, the new one is
    // selected as 2.
    const int index = int(item->overlays.size());
    mutateCurrent([&](const ImageEditItem& current) {
        ImageEditItem next = current;
        next.overlays.append(overlay);
        return next;
    });
    setState(state().copyWith({.selectedOverlay = index}));
}

// History.

void ImageEditNotifier::undo() {
    const ImageEditItem* item = state().current();
    if (!item || item->undoStack.isEmpty()) {
        return;
    }
    QList<ImageEditSnapshot> undo = item->undoStack;
    const ImageEditSnapshot taken = undo.takeLast();
    QList<ImageEditSnapshot> redo = item->redoStack;
    // The present look goes onto the redo stack before the older snapshot is restored, so that
    // redo can return to it.
    redo.append(item->snapshot());
    replaceCurrent(item->restoredTo(taken, redo, undo));
}

void ImageEditNotifier::redo() {
    const ImageEditItem* item = state().current();
    if (!item || item->redoStack.isEmpty()) {
        return;
    }
    QList<ImageEditSnapshot> redo = item->redoStack;
    const ImageEditSnapshot taken = redo.takeLast();
    // Every redo entry came from an undo, so this stays within the limit.
    QList<ImageEditSnapshot> undo = item->undoStack;
    undo.append(item->snapshot());
    replaceCurrent(item->restoredTo(taken, redo, undo));
}

void ImageEditNotifier::mutateCurrent(
    const std::function<ImageEditItem(const ImageEditItem&)>& change) {
    const ImageEditItem* item = state().current();
    if (!item) {
        return;
    }
    QList<ImageEditSnapshot> undo = item->undoStack;
    undo.append(item->snapshot());
    if (undo.size() > kImageEditHistoryLimit) {
        undo = undo.mid(undo.size() - kImageEditHistoryLimit);
    }
    ImageEditItem next = change(*item);
    // Set after the change, because next is a copy of the item and carries the old stacks. The
    // redo stack is emptied since its snapshots belong to edits that this one replaces.
    next.undoStack = std::move(undo);
    next.redoStack = {};
    replaceCurrent(std::move(next));
}

void ImageEditNotifier::patchCurrent(
    const std::function<ImageEditItem(const ImageEditItem&)>& change) {
    if (const ImageEditItem* item = state().current()) {
        replaceCurrent(change(*item));
    }
}

void ImageEditNotifier::replaceCurrent(ImageEditItem item) {
    // Needs a valid index, which the callers ensure by first finding a current image. Writing to
    // this copy leaves the published state untouched until setState.
    QList<ImageEditItem> items = state().items;
    items[state().index] = std::move(item);
    setState(state().copyWith({.items = std::move(items)}));
}

void ImageEditNotifier::failSticker(const QString& message) {
    devLogAs<ImageEditNotifier>(QStringLiteral("sticker decode failed: ") + message);
    // The running count makes two failures with the same text differ. isExporting is left alone
    // here, because a sticker can fail while an export is under way.
    ++failureCount_;
    setState(state().copyWith({.failure = ImageEditFailure{message, failureCount_}}));
}

void ImageEditNotifier::fail(const QString& message) {
    devLogAs<ImageEditNotifier>(QStringLiteral("export failed: ") + message);
    ++failureCount_;
    setState(state().copyWith(
        {.isExporting = false, .failure = ImageEditFailure{message, failureCount_}}));
}
