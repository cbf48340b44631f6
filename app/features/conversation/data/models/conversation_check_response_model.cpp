#include "features/conversation/data/models/conversation_check_response_model.h"

#include "features/company/domain/json_fields.h"
#include "features/conversation/data/models/model_json.h"

ConversationCheckResponseModel ConversationCheckResponseModel::fromJson(const QJsonObject& outer) {
    const QJsonValue inner = outer.value(QStringLiteral("data"));
    const QJsonObject json = inner.isObject() ? inner.toObject() : outer;
    ConversationCheckResponseModel model;
    model.latestUpdatedAtRaw = json_fields::strictText(json, QStringLiteral("latest_updated_at"));
    if (model.latestUpdatedAtRaw) {
        model.latestUpdatedAt = model_json::lenientDate(QJsonValue(*model.latestUpdatedAtRaw));
    }
    model.reset = json_fields::strictBool(json, QStringLiteral("reset")).value_or(false);
    model.needToSync = json_fields::strictBool(json, QStringLiteral("need_to_sync"));
    return model;
}
