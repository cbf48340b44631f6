#include "features/ai_api/domain/entities/chat_history_session.h"

#include "core/types/json_fields.h"

ChatHistorySession ChatHistorySession::fromJson(const QJsonObject& json) {
    const QDateTime readAt = QDateTime::currentDateTime();
    ChatHistorySession session;
    session.id = json_fields::strictText(json, QStringLiteral("id"), {});
    session.llmConfigId = json_fields::strictText(json, QStringLiteral("llm_config_id"), {});
    session.provider = json_fields::strictText(json, QStringLiteral("provider"), {});
    session.title = json_fields::strictText(json, QStringLiteral("title"), {});
    session.createdAt = json_fields::textTime(json, QStringLiteral("created_at")).value_or(readAt);
    session.updatedAt = json_fields::textTime(json, QStringLiteral("updated_at")).value_or(readAt);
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
