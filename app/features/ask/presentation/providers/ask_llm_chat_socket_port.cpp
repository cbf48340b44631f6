/*
 * Lets the socket code read and change personal chat state through an interface, without knowing
 * the assistant's providers. Each call looks up its provider in the container at that moment, so
 * the port keeps no copy of any state. Socket data is turned into the assistant's own models here
 * before a notifier gets it. Lists and chats are addressed differently: session lists by provider
 * key, open chats by configuration id.
 */
#include "core/logging/dev_log.h"
#include "core/socket/families/llm_chat_socket_port.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/providers/llm_message_notifier.h"
#include "features/attachment/domain/entities/attachment_model.h"
#include "framework/state/provider_container.h"

namespace ask {

namespace {

// The personal chat family's reach into the assistant: the configured providers, the
// session lists per provider key, the open chats per configuration, the page's selections
// and the assistant behaviour's refetch.
class AskLlmChatSocketPort final : public LlmChatSocketPort {
public:
    explicit AskLlmChatSocketPort(ProviderContainer& container) : container_(container) {}

    QList<AiProviderRef> configuredProviders() override {
        QList<AiProviderRef> refs;
        for (const AiProvider& provider : container_.read(aiProvidersProvider).state()) {
            // A provider without an id is listed with an empty one and not left out, so callers
            // must check the id before using it for a chat.
            refs.append({provider.id.value_or(QString()), provider.provider});
        }
        return refs;
    }
    void addSessionFromSocket(const QString& providerKey,
                              const LlmChatSessionFrame& session) override {
        // One reader of sessions: the history list's own.
        container_.read(llmChatHistoriesProvider(providerKey))
            .notifier()
            .addSessionFromSocket(ChatHistorySessionModel::fromJson(session.data));
    }
    // Asks without creating anything, whereas reading the provider would build a missing list.
    // Callers can use it before the add and remove calls, which read without asking.
    bool sessionListExists(const QString& providerKey) override {
        return container_.exists(llmChatHistoriesProvider(providerKey));
    }
    void removeSessionFromSocket(const QString& providerKey, const QString& sessionId) override {
        container_.read(llmChatHistoriesProvider(providerKey))
            .notifier()
            .removeSessionFromSocket(sessionId);
    }
    std::optional<QString> selectedSessionId() override {
        return container_.read(selectedLlmSessionProvider).state();
    }
    void clearSelectedSession() override {
        container_.read(selectedLlmSessionProvider).set(std::nullopt);
    }
    std::optional<QString> selectedProviderKey() override {
        return container_.read(selectedAiProviderIdProvider).state();
    }
    bool openChatShowsSession(const QString& configId, const QString& sessionId) override {
        // Existence is tested first, because the read would otherwise create a chat for a
        // configuration that is not open. An open chat on "s1" gives false when asked about "s2".
        return container_.exists(llmMessageListProvider(configId)) &&
               container_.read(llmMessageListProvider(configId)).state().sessionId == sessionId;
    }
    void startNewChat(const QString& configId) override {
        container_.read(llmMessageListProvider(configId)).notifier().startNewChat();
    }
    void applyMessageFromSocket(const QString& configId, const LlmAskMessage& message) override {
        QList<Attachment> attachments;
        for (const QJsonObject& object : message.attachments) {
            // The try is inside the loop, so a bad attachment costs only itself: if the second of
            // three cannot be read, the first and third are kept and the message is still applied.
            try {
                attachments.append(AttachmentModel::fromJson(object));
            } catch (const std::exception& error) {
                devLog(QStringLiteral("Dropped an unreadable attachment of %1: %2")
                           .arg(message.messageId, QString::fromUtf8(error.what())),
                       QStringLiteral("LlmChatSocketPort"));
            }
        }
        container_.read(llmMessageListProvider(configId))
            .notifier()
            .applyMessageFromSocket(attachments, message.content, message.createdAt,
                                    message.messageId, message.role, message.sessionId);
    }
    void applyAskMessageById(const QString& configId, const QString& messageId, const QString& role,
                             const QString& sessionId) override {
        // Not awaited: the coroutine runs on after this Task is destroyed, and the caller is not
        // told when it ends.
        QCoro::Task<void> applying = container_.read(llmMessageListProvider(configId))
                                         .notifier()
                                         .applyAskMessageById(messageId, role, sessionId);
    }
    // The same provider that a successful save invalidates, so a change reported by the socket
    // leads to the same refetch.
    void invalidateBotBehavior() override { container_.invalidate(botBehaviorResponseProvider); }

private:
    // Not owned, so the port must not be used after the container is gone.
    ProviderContainer& container_;
};

} // namespace

} // namespace ask

// Declared outside the ask namespace and typed as the interface, so users of the port need not
// name the class behind it. The port gets the container and not the ref: its reads register no
// dependencies, and a changed selection does not rebuild it.
const Provider<std::shared_ptr<LlmChatSocketPort>> llmChatSocketPortProvider(
    [](Ref& ref) -> std::shared_ptr<LlmChatSocketPort> {
        return std::make_shared<ask::AskLlmChatSocketPort>(ref.container());
    },
    {.name = "llmChatSocketPort"});
