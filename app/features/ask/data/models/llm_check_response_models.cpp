#include "features/ask/data/models/llm_check_response_models.h"

#include "features/ai_api/domain/entities/ai_json_readers.h"
#include "features/ask/data/models/llm_message_mapper.h"

#include <QJsonArray>

namespace ask {

namespace {

// The reply's `data` object when it has one, else the reply itself.
QJsonObject llmReplyBody(const QJsonObject& json) {
    const QJsonValue data = json.value(QStringLiteral("data"));
    return data.isObject() ? data.toObject() : json;
}

} // namespace

LlmCheckResponseModel LlmCheckResponseModel::fromJson(const QJsonObject& json) {
    const QJsonObject body = llmReplyBody(json);
    LlmCheckResponseModel model;
    model.latestUpdatedAt = ai_json::optionalInstant(body, QStringLiteral("latest_updated_at"));
    model.reset = ai_json::boolOr(body, QStringLiteral("reset"), false);
    const QJsonValue needToSync = body.value(QStringLiteral("need_to_sync"));
    if (!needToSync.isUndefined() && !needToSync.isNull()) {
        model.needToSync = ai_json::boolOr(body, QStringLiteral("need_to_sync"), false);
    }
    return model;
}

LlmMessageSyncResponseModel LlmMessageSyncResponseModel::fromJson(const QJsonObject& json,
                                                                  const QString& sessionId) {
    const QJsonObject body = llmReplyBody(json);
    LlmMessageSyncResponseModel model;
    const std::optional<QJsonArray> elements = ai_json::optionalArray(body, QStringLiteral("data"));
    if (elements) {
        for (const QJsonObject& element : ai_json::objectElements(*elements)) {
            // Only the JSON value true flags a deletion; the text "true" does not.
            if (element.value(QStringLiteral("is_deleted")) == QJsonValue(true)) {
                const QString id = ai_json::textOr(element, QStringLiteral("id"));
                if (!id.isEmpty()) {
                    model.deletedIds.append(id);
                }
                continue;
            }
            model.messages.append(LlmMessageMapper::toChatMessage(element, sessionId));
        }
    }
    model.hasNext = ai_json::boolOr(body, QStringLiteral("has_next"), false);
    model.nextSince = ai_json::optionalText(body, QStringLiteral("next_since"));
    model.nextSinceId = ai_json::optionalText(body, QStringLiteral("next_since_id"));
    model.reset = ai_json::boolOr(body, QStringLiteral("reset"), false);
    return model;
}

} // namespace ask
