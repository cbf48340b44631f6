/*
 * Checks the field types of a collection object and keeps its id and the object itself; the first
 * wrong type throws, so a frame is either complete or absent.
 */
#include "core/socket/families/collection_frame.h"

#include "core/socket/families/family_payload.h"

CollectionFrame CollectionFrame::fromJson(const QJsonObject& json) {
    for (const char* key : {"title", "color_code", "icon", "updated_at"}) {
        // The text read is dropped; the call is made for its exception on a wrong type.
        json_fields::frameText(json, QLatin1String(key));
    }
    for (const char* key : {"is_password_protected", "is_deleted"}) {
        json_fields::frameBool(json, QLatin1String(key));
    }
    const QJsonValue count = json.value(QLatin1String("conversations_count"));
    // Absent and null pass; the text "3" throws.
    if (!count.isUndefined() && !count.isNull() && !count.isDouble()) {
        throw JsonShapeError(QStringLiteral("conversations_count is %1, not a number")
                                 .arg(json_fields::typeName(count))
                                 .toStdString());
    }
    return CollectionFrame{jsonValueText(json.value(QLatin1String("id"))), json};
}
