/*
 * Reads one delta page from a reply, whether the page lies under an outer "data" object or is the
 * reply itself.
 */
#include "features/ai_mention/data/models/mentionable_keywords_sync_response_model.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

namespace {

// Ids may come as numbers; the next request sends them as text either way.
std::optional<QString> cursorText(const QJsonValue& value) {
    if (value.isString()) {
        return value.toString();
    }
    if (value.isDouble()) {
        return json_fields::textOf(value);
    }
    return std::nullopt;
}

} // namespace

MentionableKeywordsSyncResponseModel
MentionableKeywordsSyncResponseModel::fromJson(const QJsonObject& reply) {
    const QJsonValue envelope = reply.value(QLatin1String("data"));
    // {"data":{"data":[...]}} is unwrapped once; in {"data":[...]} the value is an array, so the
    // reply itself is the body.
    const QJsonObject body = envelope.isObject() ? envelope.toObject() : reply;

    MentionableKeywordsSyncResponseModel model;
    const QJsonValue rows = body.value(QLatin1String("data"));
    if (rows.isArray()) {
        for (const QJsonValue& row : rows.toArray()) {
            if (row.isObject()) {
                model.data.append(MentionableKeywordModel::fromJson(row.toObject()));
            }
        }
    }
    // A flag that strictBool cannot read counts as false, so a drain ends here instead of asking
    // for another page.
    model.hasNext = json_fields::strictBool(body, QStringLiteral("has_next")).value_or(false);
    model.nextSince = cursorText(body.value(QLatin1String("next_since")));
    model.nextSinceId = cursorText(body.value(QLatin1String("next_since_id")));
    model.reset = json_fields::strictBool(body, QStringLiteral("reset")).value_or(false);
    return model;
}
