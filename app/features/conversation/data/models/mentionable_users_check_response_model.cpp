#include "features/conversation/data/models/mentionable_users_check_response_model.h"

#include "core/types/json_fields.h"

MentionableUsersCheckResponseModel
MentionableUsersCheckResponseModel::fromJson(const QJsonObject& reply) {
    const QJsonValue data = reply.value(QLatin1String("data"));
    const QJsonObject body = data.isObject() ? data.toObject() : reply;

    MentionableUsersCheckResponseModel model;
    model.latestUpdatedAt = json_fields::strictText(body, QStringLiteral("latest_updated_at"));
    model.reset = json_fields::strictBool(body, QStringLiteral("reset")).value_or(false);
    model.needToSync = json_fields::strictBool(body, QStringLiteral("need_to_sync"));
    return model;
}
