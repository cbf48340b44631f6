#pragma once

#include "core/types/message_expiry.h"
#include "features/image_markup/domain/entities/edited_image.h"
#include "features/image_markup/domain/entities/image_edit_item.h"
#include "features/image_markup/domain/entities/markup_enums.h"

#include <QList>
#include <QPointF>
#include <QRgb>
#include <QString>

#include <optional>

// The last failure of an editor; `seq` counts its failures from 1, so a repeated message
// is still a new value.
struct ImageEditFailure {
    QString message;
    int seq = 0;

    bool operator==(const ImageEditFailure&) const = default;
};

struct ImageEditStatePatch;

// The state of one open markup editor.
struct ImageEditState {
    QList<ImageEditItem> items;
    int index = 0;
    // Set once when the batch is loaded; a copy never changes it.
    int maxItems = 10;
    bool isExporting = false;
    // The result of the last finished export.
    std::optional<QList<EditedImage>> exported;
    std::optional<ImageEditFailure> failure;
    std::optional<MarkupTool> tool;
    bool isToolRailOpen = false;
    // The pen colour, also that of new text.
    QRgb strokeColor = 0xFFFF0A01;
    bool isColorRailOpen = true;
    // Index into the current image's overlays.
    std::optional<int> selectedOverlay;
    bool isStickerPickerOpen = false;
    bool isEditingText = false;
    // Where entered text will be centred.
    QPointF textAnchor{0.5, 0.5};
    // Pen size level, 1 to 10.
    int strokeSize = 1;
    MessageExpiry expiry;
    bool isExpiryRailOpen = false;

    // A copy with the patch's fields; its two flags set `tool` and `selectedOverlay` to none
    // and win over a value given for the same field.
    ImageEditState copyWith(const ImageEditStatePatch& patch) const;

    // The item at `index`, or null when `index` is outside the list.
    const ImageEditItem* current() const;
    bool canUndo() const;
    bool canRedo() const;
    bool canAddMore() const { return items.size() < maxItems; }
    bool hasEdits() const;

    bool operator==(const ImageEditState&) const = default;
};

// The fields a copy may replace (all but `maxItems`), in the state's order.
struct ImageEditStatePatch {
    std::optional<QList<ImageEditItem>> items;
    std::optional<int> index;
    std::optional<bool> isExporting;
    std::optional<QList<EditedImage>> exported;
    std::optional<ImageEditFailure> failure;
    std::optional<MarkupTool> tool;
    std::optional<bool> isToolRailOpen;
    std::optional<QRgb> strokeColor;
    std::optional<bool> isColorRailOpen;
    std::optional<int> selectedOverlay;
    std::optional<bool> isStickerPickerOpen;
    std::optional<bool> isEditingText;
    std::optional<QPointF> textAnchor;
    std::optional<int> strokeSize;
    std::optional<MessageExpiry> expiry;
    std::optional<bool> isExpiryRailOpen;
    bool clearTool = false;
    bool clearSelectedOverlay = false;
};
