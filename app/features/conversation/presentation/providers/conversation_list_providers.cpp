#include "features/conversation/presentation/providers/conversation_list_providers.h"

#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/new_conversation_route.h"
#include "features/auth/presentation/session_providers.h"

const Provider<bool> conversationExternalOnlyProvider(
    [](Ref& ref) {
        const SessionState& session = ref.watch(sessionProvider).state();
        return session.hasExternalConversation && !session.hasCompany;
    },
    {.name = "conversationExternalOnly"});

const NotifierProviderFamily<ConversationListNotifier, ConversationListKey>
    conversationListProvider({.name = "conversationList"});

const Provider<int> conversationUnreadTotalProvider(
    [](Ref& ref) {
        const QString& companyId = ref.watch(socketCheckCompanyIdProvider);
        int total = 0;
        for (const ConversationListType type :
             {ConversationListType::chat, ConversationListType::client,
              ConversationListType::report}) {
            const std::optional<ConversationListKey> key = conversationListKeyOrNull(
                companyId.isEmpty() ? std::nullopt : std::optional<QString>(companyId), type);
            if (!key) {
                continue;
            }
            total += ref.watch(conversationListProvider(*key)).unreadTotal();
        }
        return total;
    },
    {.name = "conversationUnreadTotal"});

bool checkPostConcerns(const ConversationCheckPost& post, const ConversationListKey& key) {
    const bool unattributed =
        post.key.companyId.isEmpty() && post.key.type != ConversationListType::client;
    return unattributed || post.key == key;
}

ConversationCheckResult conversationCheckResultOf(const SocketCheckResult& result) {
    ConversationCheckResult out;
    if (result.latestUpdatedAt.isValid()) {
        out.latestUpdatedAt = result.latestUpdatedAt;
    }
    if (!result.latestUpdatedAtRaw.isEmpty()) {
        out.latestUpdatedAtRaw = result.latestUpdatedAtRaw;
    }
    out.reset = result.reset;
    out.needToSync = result.needToSync;
    return out;
}
