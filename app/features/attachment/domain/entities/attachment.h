#pragma once

#include "features/attachment/domain/entities/attachment_type.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One file of a message, draft, ticket, task or AI answer.
struct Attachment {
    QString id;
    AttachmentType type = AttachmentType::unknown;
    // As the server gives it; may be a stored path rather than a full URL.
    QString fileUrl;
    std::optional<QString> fileResizeUrl;
    std::optional<QString> fileName;
    std::optional<qint64> size;
    // Only on attachments of a message still being sent; never in JSON.
    std::optional<QString> localPath;
    bool isPurged = false;
    std::optional<QDateTime> purgedAt;
    bool isSpotlight = false;

    bool operator==(const Attachment&) const = default;
};
