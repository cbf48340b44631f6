#include "features/conversation/data/models/mentionable_users_sync_response_model.h"

#include "core/types/json_fields.h"
#include "features/conversation/data/models/message_sync_response_model.h"

#include <QJsonArray>

MentionableUsersSyncResponseModel
MentionableUsersSyncResponseModel::fromJson(const QJsonObject& reply) {
    const QJsonValue data = reply.value(QLatin1String("data"));
    const QJsonObject body = data.isObject() ? data.toObject() : reply;

    MentionableUsersSyncResponseModel model;
    const QJsonValue rows = body.value(QLatin1String("data"));
    if (rows.isArray()) {
        for (const QJsonValue& row : rows.toArray()) {
            if (row.isObject()) {
                model.users.append(MentionableUserModel::fromJson(row.toObject()));
            }
        }
    }
    model.hasNext = json_fields::strictBool(body, QStringLiteral("has_next")).value_or(false);
    // Ids may come as numbers; the next request sends them as text either way.
    model.nextSince = syncCursorText(body.value(QLatin1String("next_since")));
    model.nextSinceId = syncCursorText(body.value(QLatin1String("next_since_id")));
    model.reset = json_fields::strictBool(body, QStringLiteral("reset")).value_or(false);
    return model;
}
