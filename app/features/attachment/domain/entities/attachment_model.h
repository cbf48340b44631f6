#pragma once

#include "features/attachment/domain/entities/attachment.h"

#include <QList>
#include <optional>

class QJsonObject;
class QJsonValue;

// The JSON form of an attachment; adds no field, so it is handed on as an Attachment.
struct AttachmentModel : Attachment {
    AttachmentModel() = default;
    explicit AttachmentModel(Attachment attachment) : Attachment(std::move(attachment)) {}

    // Throws JsonShapeError when a text key ("id", "file_url", "file_resize_url",
    // "file_name", "purged_at", "data_type", "type") holds another kind of value.
    static AttachmentModel fromJson(const QJsonObject& json);
    // Objects of a list, in order; anything else (and non-object elements) is skipped.
    static QList<AttachmentModel> listFromJson(const QJsonValue& value);
    // Exact, case-sensitive wire text; anything unknown (or none) is `unknown`.
    static AttachmentType parseAttachmentType(const std::optional<QString>& text);

    // "id", "data_type", "file_url", "file_resize_url", "file_name", "size",
    // "is_purged", "purged_at" (ISO-8601 or null), "is_spotlight". Never the local path.
    QJsonObject toJson() const;
};
