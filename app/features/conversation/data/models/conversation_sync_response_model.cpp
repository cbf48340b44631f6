#include "features/conversation/data/models/conversation_sync_response_model.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

ConversationSyncResponseModel ConversationSyncResponseModel::fromJson(const QJsonObject& outer) {
    // A page may come wrapped once; the page's own "data" is its list.
    const QJsonValue wrapped = outer.value(QStringLiteral("data"));
    const QJsonObject json = wrapped.isObject() ? wrapped.toObject() : outer;
    ConversationSyncResponseModel model;
    const QJsonValue list = json.value(QStringLiteral("data"));
    if (list.isArray()) {
        for (const QJsonValue& entry : list.toArray()) {
            if (entry.isObject()) {
                model.conversations.append(ConversationModel::fromJson(entry.toObject()));
            }
        }
    }
    model.hasNext = json_fields::strictBool(json, QStringLiteral("has_next")).value_or(false);
    model.nextSince = json_fields::strictText(json, QStringLiteral("next_since"));
    model.nextSinceId = json_fields::strictText(json, QStringLiteral("next_since_id"));
    model.reset = json_fields::strictBool(json, QStringLiteral("reset")).value_or(false);
    return model;
}

ConversationSyncResult ConversationSyncResponseModel::toEntity() const {
    ConversationSyncResult result;
    for (const ConversationModel& conversation : conversations) {
        result.conversations.append(conversation);
    }
    result.hasNext = hasNext;
    result.nextSince = nextSince;
    result.nextSinceId = nextSinceId;
    result.reset = reset;
    return result;
}
