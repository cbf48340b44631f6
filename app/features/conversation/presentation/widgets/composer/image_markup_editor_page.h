#pragma once

#include "core/types/message_expiry.h"
#include "features/image_markup/domain/entities/edited_image.h"
#include "features/image_markup/domain/entities/image_edit_item.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>

struct ImageMarkupResult {
    MessageExpiry expiry;
    // Empty when the editor was cancelled.
    QList<EditedImage> images;
};

struct ImageMarkupRequest {
    QList<ImageEditItem> items;
    int freeSlots = 0;
    // More images for the editor, given how many it already holds.
    std::function<QCoro::Task<QList<ImageEditItem>>(int alreadyQueued)> collectMore;
    bool opensToolRail = false;
    bool isPrivate = false;
};

// The markup editor every image passes before its upload. Until drawing on images exists
// it hands the images back unchanged, without a disappearing-image choice.
class ImageMarkupEditorPage {
public:
    static QCoro::Task<ImageMarkupResult> push(ImageMarkupRequest request);
};
