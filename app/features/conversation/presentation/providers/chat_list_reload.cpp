/*
 * Supplies the member feature with a function that reloads a company's chat list, by finding that
 * company's list notifier in the container and awaiting its load.
 */
#include "features/member/domain/services/chat_list_reload.h"

#include "features/conversation/presentation/providers/conversation_list_providers.h"

#include "framework/state/provider_container.h"

namespace {

QCoro::Task<void> reloadChatList(ProviderContainer* container, QString companyId) {
    // The notifier is looked up on each call, from the company id passed in, and the returned task
    // finishes only after the load has.
    ConversationListNotifier& list = container->read(
        conversationListProvider(ConversationListKey{companyId, ConversationListType::chat}));
    QCoro::Task<void> reloading = list.loadConversations(true);
    co_await reloading;
}

} // namespace

const Provider<ChatListReload> chatListReloadProvider(
    [](Ref& ref) {
        // The container owns this value, so it outlives every call.
        ProviderContainer* container = &ref.container();
        return ChatListReload([container](QString companyId) {
            return reloadChatList(container, std::move(companyId));
        });
    },
    {.name = "chatListReload"});
