#include "core/socket/families/llm_chat_socket_port.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "framework/state/provider_container.h"

namespace {

// The personal chat family's reach into the AI features: the configured providers come from
// the provider list and a quota update refetches the assistant's behaviour. The chats
// themselves (session lists, open chats, the page's selections) are not in the app yet:
// nothing is listed or open, so their events are dropped.
class AiLlmChatSocketPort final : public LlmChatSocketPort {
public:
    explicit AiLlmChatSocketPort(ProviderContainer& container) : container_(container) {}

    QList<AiProviderRef> configuredProviders() override {
        QList<AiProviderRef> refs;
        for (const AiProvider& provider : container_.read(aiProvidersProvider).state()) {
            refs.append({provider.id.value_or(QString()), provider.provider});
        }
        return refs;
    }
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
    void invalidateBotBehavior() override { container_.invalidate(botBehaviorResponseProvider); }

private:
    ProviderContainer& container_;
};

} // namespace

const Provider<std::shared_ptr<LlmChatSocketPort>> llmChatSocketPortProvider(
    [](Ref& ref) -> std::shared_ptr<LlmChatSocketPort> {
        return std::make_shared<AiLlmChatSocketPort>(ref.container());
    },
    {.name = "llmChatSocketPort"});
