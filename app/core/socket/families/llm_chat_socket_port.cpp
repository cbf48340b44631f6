#include "core/socket/families/llm_chat_socket_port.h"

#include "core/socket/families/family_payload.h"

namespace {

QString textOfLlmChatSocketPort(const QJsonObject& object, const char* key) {
    return jsonValueText(object.value(QLatin1String(key)));
}

std::optional<QDateTime> timeOf(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? parseLenientDateTime(value.toString()) : std::nullopt;
}

// The AI features are not built yet: nothing is configured, listed or open.
class UnavailableLlmChatSocketPort final : public LlmChatSocketPort {
public:
    QList<AiProviderRef> configuredProviders() override { return {}; }
    void addSessionFromSocket(const QString&, const LlmChatSessionFrame&) override {}
    bool sessionListExists(const QString&) override { return false; }
    void removeSessionFromSocket(const QString&, const QString&) override {}
    std::optional<QString> selectedSessionId() override { return std::nullopt; }
    void clearSelectedSession() override {}
    std::optional<QString> selectedProviderKey() override { return std::nullopt; }
    bool openChatShowsSession(const QString&, const QString&) override { return false; }
    void startNewChat(const QString&) override {}
    void applyMessageFromSocket(const QString&, const LlmAskMessage&) override {}
    void applyAskMessageById(const QString&, const QString&, const QString&,
                             const QString&) override {}
    void invalidateBotBehavior() override {}
};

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

const Provider<std::shared_ptr<LlmChatSocketPort>> llmChatSocketPortProvider(
    [](Ref&) -> std::shared_ptr<LlmChatSocketPort> {
        return std::make_shared<UnavailableLlmChatSocketPort>();
    },
    {.name = "llmChatSocketPort"});
