/*
 * Finds the other side of a direct chat by watching the session and the chat's member list, so the
 * answer is worked out again when either changes.
 */
#include "features/call/presentation/direct_chat_peer_providers.h"

#include "features/auth/presentation/session_providers.h"
#include "features/member/presentation/conversation_member_providers.h"

const ProviderFamily<std::optional<QString>, QString> directChatPeerIdProvider(
    [](Ref& ref, const QString& slug) -> std::optional<QString> {
        const QString viewerId = ref.watch(sessionProvider).state().userId();
        // An empty viewer id differs from real member ids, so without this exit the first member
        // would pass for the peer.
        if (viewerId.isEmpty()) {
            return std::nullopt;
        }
        const AsyncValue<QList<ConversationMember>>& members =
            ref.watch(conversationMembersProvider(ConversationMembersKey{slug, std::nullopt}))
                .state();
        if (!members.hasValue() || members.hasError()) {
            return std::nullopt;
        }
        for (const ConversationMember& member : members.value()) {
            if (member.id != viewerId) {
                return member.id;
            }
        }
        return std::nullopt;
    },
    {.name = "directChatPeerId", .autoDispose = true});
