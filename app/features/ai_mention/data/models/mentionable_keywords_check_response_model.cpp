/*
 * Reads the check reply into optional fields, taking them from a nested "data" object when there
 * is one.
 */
#include "features/ai_mention/data/models/mentionable_keywords_check_response_model.h"

#include "core/types/json_fields.h"

MentionableKeywordsCheckResponseModel
MentionableKeywordsCheckResponseModel::fromJson(const QJsonObject& reply) {
    const QJsonValue data = reply.value(QLatin1String("data"));
    // {"data":{"reset":true}} and {"reset":true} read alike; a "data" that is not an object is
    // passed over.
    const QJsonObject body = data.isObject() ? data.toObject() : reply;

    MentionableKeywordsCheckResponseModel model;
    model.latestUpdatedAt = json_fields::strictText(body, QStringLiteral("latest_updated_at"));
    model.reset = json_fields::strictBool(body, QStringLiteral("reset")).value_or(false);
    // A missing value stays none: the time decides then.
    model.needToSync = json_fields::strictBool(body, QStringLiteral("need_to_sync"));
    return model;
}
