#pragma once

#include "features/attachment/domain/entities/attachment_model.h"

#include <QString>

#include <optional>

// A file shown with a ticket or a comment, or one the user is still attaching.
struct RequestTicketAttachment {
    QString id;
    QString name;
    // Empty when the size is unknown.
    QString sizeLabel;
    // An image that can be shown inline.
    std::optional<QString> previewUrl;
    // Only for a file still being attached on this device.
    std::optional<QString> localPath;
    std::optional<qint64> size;
    // The uploaded file to open or download; none once it was purged or has no address.
    std::optional<AttachmentModel> attachment;

    bool operator==(const RequestTicketAttachment&) const = default;
};
