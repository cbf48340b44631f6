// The conversation feature's side of the socket families' conversation port.
#include "core/logging/dev_log.h"
#include "core/socket/families/conversation_frame.h"
#include "core/socket/families/conversation_socket_port.h"
#include "features/conversation/data/services/conversation_sync_queue.h"
#include "features/conversation/domain/repositories/conversation_repository.h"
#include "features/conversation/presentation/archive/providers/archived_conversations_notifier.h"
#include "features/conversation/presentation/providers/buzz_providers.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/member/presentation/conversation_member_providers.h"

#include "framework/state/provider_container.h"

namespace {

constexpr char kConversationSocketPortLogName[] = "ConversationSocketPort";

// A frame as a list row; nothing when its object does not read as a conversation.
std::optional<ConversationModel> conversationOfFrame(const ConversationFrame& frame) {
    // An exception from parsing ends here as a log line and an empty result, so one malformed
    // frame does not unwind into the code that delivers socket events.
    try {
        return ConversationModel::fromJson(frame.data);
    } catch (const std::exception& error) {
        devLog(QStringLiteral("conversation frame %1 not readable as a row: %2")
                   .arg(frame.id, QString::fromUtf8(error.what())),
               QString::fromLatin1(kConversationSocketPortLogName));
        return std::nullopt;
    }
}

// Translates the port's calls into calls on the conversation feature's providers. It keeps nothing
// but the container and looks its target up on each call, so no notifier or repository is held
// between two frames.
class ConversationSocketPortImpl final : public ConversationSocketPort {
public:
    explicit ConversationSocketPortImpl(ProviderContainer& container) : container_(container) {}

    void addConversationFromSocket(const ConversationListKey& key,
                                   const ConversationFrame& frame) override {
        // An unreadable frame leaves the list as it was; the caller is not told.
        if (const std::optional<ConversationModel> row = conversationOfFrame(frame)) {
            container_.read(conversationListProvider(key)).addConversationFromSocket(*row);
        }
    }
    void updateConversationFromSocket(const ConversationListKey& key,
                                      const ConversationFrame& frame, bool keepUnread) override {
        if (const std::optional<ConversationModel> row = conversationOfFrame(frame)) {
            container_.read(conversationListProvider(key))
                .updateConversationFromSocket(*row, keepUnread);
        }
    }
    void removeConversationBySlug(const ConversationListKey& key, const QString& slug) override {
        container_.read(conversationListProvider(key)).removeConversationBySlug(slug);
    }
    void enqueueCatchUp(const ConversationFrame& frame) override {
        // The queue takes a list, so the single row is wrapped in one; an unreadable frame queues
        // nothing.
        if (const std::optional<ConversationModel> row = conversationOfFrame(frame)) {
            container_.read(conversationSyncQueueProvider)->enqueueAll({*row});
        }
    }
    bool messageListKnowsMessage(const QString& slug, const QString& messageId) override {
        // Asked first so that a question about a conversation without a message list does not
        // create that list just to answer it. In that case the message counts as unknown.
        if (!container_.exists(messageListProvider(slug))) {
            return false;
        }
        return container_.read(messageListProvider(slug)).notifier().knowsMessage(messageId);
    }
    int archivedCurrentPage() override {
        return container_.read(archivedConversationsProvider).state().currentPage;
    }
    void reloadArchivedFirstPage() override {
        // The load is started and left running, since QCoro does not cancel a task when its handle
        // goes. On return the state may still hold the old page, and archivedCurrentPage() may
        // still report it.
        QCoro::Task<void> reloading =
            container_.read(archivedConversationsProvider).loadFirstPage();
        Q_UNUSED(reloading);
    }
    void removeArchivedLocal(const QString& conversationId) override {
        container_.read(archivedConversationsProvider).removeLocal(conversationId);
    }
    void onBuzzReceived(const QString& messageId, const QString& slug, bool withSound) override {
        container_.read(buzzNotifierProvider).onBuzzReceived(messageId, slug, withSound);
    }
    // The leading :: in the body selects the free function of the same name. Without it the lookup
    // would stop at this member, which takes only the slug, and the call would not compile.
    void invalidateConversationRoster(const QString& slug) override {
        ::invalidateConversationRoster(container_, slug);
    }
    void markCachedConversationInCollection(const QString& collectionId, const QString& companyId,
                                            const QString& conversationId) override {
        // Not awaited: the method may return before the cached entry is marked, and the caller
        // learns nothing of the outcome.
        QCoro::Task<void> marking = repository()->markCachedConversationInCollection(
            collectionId, companyId, conversationId);
        Q_UNUSED(marking);
    }
    void deleteCachedConversationById(const QString& companyId, const QString& conversationId,
                                      const QString& listKey) override {
        // Also left running, so returning does not mean that the cached row is already gone; code
        // that needs it gone cannot rely on this call having finished.
        QCoro::Task<void> deleting =
            repository()->deleteCachedConversationById(companyId, conversationId, listKey);
        Q_UNUSED(deleting);
    }

private:
    // Read from the container at each use rather than stored in the constructor, so the port
    // follows whatever repository the provider currently gives.
    std::shared_ptr<ConversationRepository> repository() {
        return container_.read(conversationRepositoryProvider);
    }

    // Not owned: the container must outlive this object and whoever still holds a shared pointer
    // to it.
    ProviderContainer& container_;
};

} // namespace

const Provider<std::shared_ptr<ConversationSocketPort>> conversationSocketPortProvider(
    [](Ref& ref) -> std::shared_ptr<ConversationSocketPort> {
        // Handed out as the interface type, so users of the provider depend on the port alone and
        // the implementation can stay in the unnamed namespace.
        return std::make_shared<ConversationSocketPortImpl>(ref.container());
    },
    {.name = "conversationSocketPort"});
