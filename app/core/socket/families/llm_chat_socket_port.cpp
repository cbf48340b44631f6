#include "core/socket/families/llm_chat_socket_port.h"

#include "core/socket/families/family_payload.h"

namespace {

QString textOfLlmChatSocketPort(const QJsonObject& object, const char* key) {
    return jsonValueText(object.value(QLatin1String(key)));
}

std::optional<QDateTime> timeOf(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? json_fields::parseUtcDateTime(value.toString()) : std::nullopt;
}

} // namespace

LlmChatSessionFrame LlmChatSessionFrame::fromJson(const QJsonObject& json) {
    LlmChatSessionFrame session;
    session.id = textOfLlmChatSocketPort(json, "id");
    session.llmConfigId = textOfLlmChatSocketPort(json, "llm_config_id");
    session.provider = textOfLlmChatSocketPort(json, "provider");
    session.title = textOfLlmChatSocketPort(json, "title");
    session.createdAt = timeOf(json, "created_at");
    session.updatedAt = timeOf(json, "updated_at");
    session.data = json;
    return session;
}
