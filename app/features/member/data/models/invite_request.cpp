/*
 * Builds the JSON bodies for an invitation and for its pre-check from the structs' fields.
 */
#include "features/member/data/models/invite_request.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

QJsonObject InviteRequest::toJson() const {
    QJsonObject json{
        {QStringLiteral("emails"), QJsonArray::fromStringList(emails)},
        {QStringLiteral("slug"), slug},
        {QStringLiteral("role_id"), json_fields::orNull(roleId)},
        {QStringLiteral("user_ids"), QJsonArray::fromStringList(userIds)},
    };
    // An absent role leaves the key out, unlike "role_id", which is always written; "Admin" goes
    // out as "admin".
    if (chatRole) {
        json.insert(QStringLiteral("chat_role"), chatRole->toLower());
    }
    return json;
}

QJsonObject CheckInviteRequest::toJson() const {
    return QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("slug"), slug}};
}
