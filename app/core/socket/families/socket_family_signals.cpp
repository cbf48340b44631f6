#include "core/socket/families/socket_family_signals.h"

const SocketFamilyStateProvider<MessageCheckPost>
    messageSocketCheckResultProvider({.name = "messageSocketCheckResult"});
const SocketFamilyStateProvider<ConversationScopedCheckPost>
    mentionableUsersSocketCheckResultProvider({.name = "mentionableUsersSocketCheckResult"});
const SocketFamilyStateProvider<SocketCheckPost>
    mentionableKeywordsSocketCheckResultProvider({.name = "mentionableKeywordsSocketCheckResult"});
const SocketFamilyStateProvider<ConversationScopedCheckPost>
    pinnedMessagesSocketCheckResultProvider({.name = "pinnedMessagesSocketCheckResult"});
const SocketFamilyStateProvider<CollectionConversationsCheckPost>
    collectionConversationsSocketCheckResultProvider(
        {.name = "collectionConversationsSocketCheckResult"});

const SocketFamilyStateProvider<QString>
    pendingMessageCheckSlugProvider({.name = "pendingMessageCheckSlug"});
const SocketFamilyStateProvider<QString>
    pendingMentionableCheckSlugProvider({.name = "pendingMentionableCheckSlug"});

const NotifierProvider<SignalCounterNotifier>
    messageRefreshSignalProvider({.name = "messageRefreshSignal"});
const SocketFamilyStateProvider<ConversationArchivedEvent>
    conversationArchivedEventProvider({.name = "conversationArchivedEvent"});
const SocketFamilyStateProvider<SelfMembershipEvent>
    selfMembershipEventProvider({.name = "selfMembershipEvent"});
const SocketFamilyStateProvider<ConversationFlatListEviction>
    conversationFlatListEvictionSignalProvider({.name = "conversationFlatListEvictionSignal"});
