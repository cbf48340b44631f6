#pragma once

#include "core/socket/check/conversation_list_key.h"
#include "features/conversation/domain/entities/conversation_check_result.h"
#include "features/conversation/presentation/providers/conversation_list_notifier.h"

#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

// The signed-in user talks only with outside companies (external conversations, no company
// of their own); such a user's checks ask for external conversations.
extern const Provider<bool> conversationExternalOnlyProvider;

// One list per key (conversationListKeyOrNull); kept for the signed-in container, so a
// previous company's lists stay in memory after a switch.
extern const NotifierProviderFamily<ConversationListNotifier, ConversationListKey>
    conversationListProvider;

// Unread messages over the current company's lists (invitations count nothing); without a
// company only the client list counts. Watching a list creates it but does not load it.
extern const Provider<int> conversationUnreadTotalProvider;

// Whether a posted socket check reply is for that list: an unattributed reply (no chat or
// report list has an empty company) goes to every list.
bool checkPostConcerns(const ConversationCheckPost& post, const ConversationListKey& key);
ConversationCheckResult conversationCheckResultOf(const SocketCheckResult& result);
