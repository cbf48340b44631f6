#include "core/socket/families/llm_chat_socket_port.h"

#include "core/socket/families/family_payload.h"

LlmChatSessionFrame LlmChatSessionFrame::fromJson(const QJsonObject& json) {
    LlmChatSessionFrame session;
    session.id = jsonValueText(json.value(QLatin1String("id")));
    session.llmConfigId = jsonValueText(json.value(QLatin1String("llm_config_id")));
    session.provider = jsonValueText(json.value(QLatin1String("provider")));
    session.title = jsonValueText(json.value(QLatin1String("title")));
    session.createdAt = json_fields::lenientUtcTime(json.value(QLatin1String("created_at")));
    session.updatedAt = json_fields::lenientUtcTime(json.value(QLatin1String("updated_at")));
    session.data = json;
    return session;
}
