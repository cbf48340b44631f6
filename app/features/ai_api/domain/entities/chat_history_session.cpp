#include "features/ai_api/domain/entities/chat_history_session.h"

#include "features/ai_api/domain/entities/ai_json_readers.h"
#include "features/company/domain/json_fields.h"

ChatHistorySession ChatHistorySession::fromJson(const QJsonObject& json) {
    using namespace ai_json;
    const QDateTime readAt = QDateTime::currentDateTime();
    ChatHistorySession session;
    session.id = textOr(json, QStringLiteral("id"));
    session.llmConfigId = textOr(json, QStringLiteral("llm_config_id"));
    session.provider = textOr(json, QStringLiteral("provider"));
    session.title = textOr(json, QStringLiteral("title"));
    session.createdAt = optionalInstant(json, QStringLiteral("created_at")).value_or(readAt);
    session.updatedAt = optionalInstant(json, QStringLiteral("updated_at")).value_or(readAt);
    return session;
}

ChatHistorySessionModel ChatHistorySessionModel::fromJson(const QJsonObject& json) {
    ChatHistorySessionModel model;
    static_cast<ChatHistorySession&>(model) = ChatHistorySession::fromJson(json);
    model.sourceJson = json;
    return model;
}

QJsonObject ChatHistorySessionModel::toJson() const {
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("llm_config_id"), llmConfigId},
        {QStringLiteral("provider"), provider},
        {QStringLiteral("title"), title},
        {QStringLiteral("created_at"), json_fields::formatIsoDateTime(createdAt.toUTC())},
        {QStringLiteral("updated_at"), json_fields::formatIsoDateTime(updatedAt.toUTC())},
    };
}
