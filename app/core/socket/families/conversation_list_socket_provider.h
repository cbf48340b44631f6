#pragma once

#include "core/socket/families/socket_family.h"

// The conversation-list family of the signed-in user's channel: new, changed, deleted,
// archived and restored conversations, buzzes, bans, and the replies to the conversation,
// message, mention and pinned-message checks (ConversationListSocketHandlers). Activated by
// the main layout; keyed by the user's id.
extern const UserChannelSocketFamily conversationListSocketProvider;
