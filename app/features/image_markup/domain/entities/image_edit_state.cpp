/*
 * Makes changed copies of the editor's state and answers what can be done with it. A copy starts
 * as the whole state and takes over just the fields its patch holds. Undo and redo look at the
 * current image, and an index outside the list counts as no history, while the check for edits
 * covers the whole batch.
 */
#include "features/image_markup/domain/entities/image_edit_state.h"

#include <algorithm>

namespace {

// A value of false or 0 still counts as set.
template <class T> void takeIfSet(T& field, const std::optional<T>& value) {
    if (value) {
        field = *value;
    }
}

} // namespace

ImageEditState ImageEditState::copyWith(const ImageEditStatePatch& patch) const {
    ImageEditState next = *this;
    takeIfSet(next.items, patch.items);
    takeIfSet(next.index, patch.index);
    takeIfSet(next.isExporting, patch.isExporting);
    // Optional in the state as well: an unset patch field means "keep", so a copy can replace an
    // export result or a failure but not clear it.
    if (patch.exported) {
        next.exported = patch.exported;
    }
    if (patch.failure) {
        next.failure = patch.failure;
    }
    if (patch.tool) {
        next.tool = patch.tool;
    }
    takeIfSet(next.isToolRailOpen, patch.isToolRailOpen);
    takeIfSet(next.strokeColor, patch.strokeColor);
    takeIfSet(next.isColorRailOpen, patch.isColorRailOpen);
    if (patch.selectedOverlay) {
        next.selectedOverlay = patch.selectedOverlay;
    }
    takeIfSet(next.isStickerPickerOpen, patch.isStickerPickerOpen);
    takeIfSet(next.isEditingText, patch.isEditingText);
    takeIfSet(next.textAnchor, patch.textAnchor);
    takeIfSet(next.strokeSize, patch.strokeSize);
    takeIfSet(next.expiry, patch.expiry);
    takeIfSet(next.isExpiryRailOpen, patch.isExpiryRailOpen);
    if (patch.clearTool) {
        next.tool.reset();
    }
    if (patch.clearSelectedOverlay) {
        next.selectedOverlay.reset();
    }
    return next;
}

// The pointer leads into `items`, so it must not be kept once the list changes or the state goes.
const ImageEditItem* ImageEditState::current() const {
    if (index < 0 || index >= items.size()) {
        return nullptr;
    }
    return &items.at(index);
}

bool ImageEditState::canUndo() const {
    const ImageEditItem* item = current();
    return item && !item->undoStack.isEmpty();
}

bool ImageEditState::canRedo() const {
    const ImageEditItem* item = current();
    return item && !item->redoStack.isEmpty();
}

bool ImageEditState::hasEdits() const {
    return std::any_of(items.cbegin(), items.cend(),
                       [](const ImageEditItem& item) { return item.isEdited(); });
}
