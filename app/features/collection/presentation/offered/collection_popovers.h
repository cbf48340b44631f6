#pragma once

#include "features/collection/domain/entities/collection.h"
#include "features/conversation/domain/entities/conversation.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class ProviderContainer;
class QWidget;

// Where a pop-over of `width` opens at `anchor` on a screen of `screen`, and how tall it may
// grow: downwards from the anchor unless the space below is under `minBelow` and smaller
// than the space above. `maxHeight` is none for pop-overs without a limit.
struct CollectionPopoverPlacement {
    int left = 0;
    int width = 0;
    bool upwards = false;
    // The top edge when opening downwards, the bottom edge when opening upwards.
    int edge = 0;
    std::optional<int> maxHeight;

    static CollectionPopoverPlacement of(QSize screen, QPoint anchor, int preferredWidth,
                                         int minBelow, bool limitHeight);
};

// The move-to-collection pop-over of one conversation at `anchor` (global): file it into a
// collection or a new one, take it out of `currentCollectionId` when it is shown inside one,
// or archive it. Returns at once; an action or a tap outside closes it.
void showMoveToCollectionPopover(ProviderContainer& container, QWidget* context,
                                 const Conversation& conversation, QPoint anchor,
                                 std::optional<QString> currentCollectionId = std::nullopt);
// The actions of one collection at `anchor`: edit and delete.
void showCollectionActionsPopover(ProviderContainer& container, const Collection& collection,
                                  QWidget* context, QPoint anchor);
