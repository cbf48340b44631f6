#pragma once

#include "core/socket/check/conversation_list_key.h"
#include "core/socket/check/socket_check_result.h"
#include "core/socket/families/check_reply_reader.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QString>

#include <cstdint>
#include <optional>

// State that the socket families post for the conversation features: check replies of one
// conversation and list events. The families write; the conversation lists, the open chat,
// the pickers and the collection detail read. All are kept alive for the session.

// Holds one value; the families replace it.
template <class T> using SocketFamilyStateNotifier = ValueNotifier<T>;

// A check reply for one conversation, numbered by the family that posted it.
struct MessageCheckPost {
    std::uint64_t gen = 0;
    MessageCheckResult result;
    QString slug;
    bool operator==(const MessageCheckPost&) const = default;
};
struct ConversationScopedCheckPost {
    std::uint64_t gen = 0;
    SocketCheckResult result;
    QString slug;
    bool operator==(const ConversationScopedCheckPost&) const = default;
};
struct CollectionConversationsCheckPost {
    QString collectionId;
    std::uint64_t gen = 0;
    SocketCheckResult result;
    bool operator==(const CollectionConversationsCheckPost&) const = default;
};

// A conversation was archived; the chat list and chat pages leave it.
struct ConversationArchivedEvent {
    std::uint64_t gen = 0;
    QString slug;
    bool operator==(const ConversationArchivedEvent&) const = default;
};
// The signed-in user was banned from or readmitted to a conversation.
struct SelfMembershipEvent {
    bool isBanned = false;
    QString name;
    QString slug;
    bool operator==(const SelfMembershipEvent&) const = default;
};
// Drop one conversation from the flat lists' cache.
struct ConversationFlatListEviction {
    QString conversationId;
    std::uint64_t gen = 0;
    bool operator==(const ConversationFlatListEviction&) const = default;
};

template <class T>
using SocketFamilyStateProvider = NotifierProvider<SocketFamilyStateNotifier<std::optional<T>>>;

extern const SocketFamilyStateProvider<MessageCheckPost> messageSocketCheckResultProvider;
extern const SocketFamilyStateProvider<ConversationScopedCheckPost>
    mentionableUsersSocketCheckResultProvider;
extern const SocketFamilyStateProvider<SocketCheckPost>
    mentionableKeywordsSocketCheckResultProvider;
extern const SocketFamilyStateProvider<ConversationScopedCheckPost>
    pinnedMessagesSocketCheckResultProvider;
extern const SocketFamilyStateProvider<CollectionConversationsCheckPost>
    collectionConversationsSocketCheckResultProvider;

// The slug whose message check, or mentionable-users check, awaits its socket reply.
extern const SocketFamilyStateProvider<QString> pendingMessageCheckSlugProvider;
extern const SocketFamilyStateProvider<QString> pendingMentionableCheckSlugProvider;

// Adding 1 makes the open chat refetch its messages.
extern const NotifierProvider<SignalCounterNotifier> messageRefreshSignalProvider;
extern const SocketFamilyStateProvider<ConversationArchivedEvent> conversationArchivedEventProvider;
extern const SocketFamilyStateProvider<SelfMembershipEvent> selfMembershipEventProvider;
extern const SocketFamilyStateProvider<ConversationFlatListEviction>
    conversationFlatListEvictionSignalProvider;
