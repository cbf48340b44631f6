/*
 * Reads the server's answer on whether a cached conversation list is current, from "data" if that
 * is an object and from the outer object otherwise.
 */
#include "features/conversation/data/models/conversation_check_response_model.h"

#include "core/types/json_fields.h"

ConversationCheckResponseModel ConversationCheckResponseModel::fromJson(const QJsonObject& outer) {
    const QJsonValue inner = outer.value(QStringLiteral("data"));
    const QJsonObject json = inner.isObject() ? inner.toObject() : outer;
    ConversationCheckResponseModel model;
    model.latestUpdatedAtRaw = json_fields::strictText(json, QStringLiteral("latest_updated_at"));
    // The raw text is kept even when it does not parse as a time.
    if (model.latestUpdatedAtRaw) {
        model.latestUpdatedAt =
            json_fields::lenientAppZoneTime(QJsonValue(*model.latestUpdatedAtRaw));
    }
    model.reset = json_fields::strictBool(json, QStringLiteral("reset")).value_or(false);
    // Stays empty when absent, unlike `reset`, which becomes false.
    model.needToSync = json_fields::strictBool(json, QStringLiteral("need_to_sync"));
    return model;
}
