#pragma once

#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/domain/entities/message_check_result.h"
#include "features/conversation/presentation/utils/message_list.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <typeinfo>

// `tail`: the list ends at the newest message; `jumped`: a window of server pages around a
// target message.
enum class ChatMode { tail, jumped };
enum class MessageSyncStatus { idle, syncing, failed };

// A member currently typing in the conversation.
struct TypingUser {
    QString userId;
    QString name;
    QString avatar;

    bool operator==(const TypingUser&) const = default;
};

// Compares message lists by what the list view lays out: two shapes are equal when every
// position holds the same message, or one with the same id, time, type, sender and system
// event (and, for system messages, text). Reactions, seen states and edits do not count.
class MessageListShape {
public:
    explicit MessageListShape(MessageList messages) : messages_(std::move(messages)) {}

    const MessageList& messages() const { return messages_; }
    bool operator==(const MessageListShape& other) const;

private:
    MessageList messages_;
};
std::size_t qHash(const MessageListShape& shape, std::size_t seed = 0);

// Equal to every other MountOnly of the same T: a reader selecting through it gets the
// value at its first read and is not told when only the value changes.
template <class T> struct MountOnly {
    T value;

    bool operator==(const MountOnly&) const { return true; }
};
template <class T> std::size_t qHash(const MountOnly<T>&, std::size_t seed = 0) {
    // Every MountOnly<T> is equal, so all hash alike: by their type.
    return ::qHash(QByteArray(typeid(T).name()), seed);
}

struct MessageState;

// What MessageState::copyWith replaces. An unset member keeps the current value, except
// `error`: a copy made without one has no error.
struct MessageStateChanges {
    std::optional<MessageList> messages;
    std::optional<bool> isLoading;
    std::optional<bool> isSilentRefreshing;
    std::optional<bool> isEditing;
    std::optional<bool> isForwarding;
    std::optional<QString> error;
    std::optional<bool> hasMore;
    std::optional<int> currentPage;
    std::optional<LastSeen> lastSeen;
    std::optional<QList<TypingUser>> typingUsers;
    std::optional<ChatMode> mode;
    std::optional<int> windowNewestPage;
    std::optional<int> windowOldestPage;
    std::optional<bool> canPageNewer;
    std::optional<bool> canPageOlder;
    std::optional<int> newWhileJumpedCount;
    std::optional<int> seededUnreadCount;
    std::optional<bool> deltaSyncFailed;
    std::optional<MessageSyncStatus> syncStatus;
    std::optional<bool> anchoredAtUnread;
    std::optional<LastSeen> anchorMarker;
    // Each wins over the matching value above.
    bool clearLastSeen = false;
    bool clearSeededUnreadCount = false;
    bool clearAnchorMarker = false;
};

// One conversation's message list as its notifier holds it. The defaults are the state a
// new notifier starts with. Change it only through copyWith: the derived facts below are
// memoised per state and a copy carries a memo only while its inputs are unchanged.
struct MessageState {
    // Oldest first; optimistic and failed sends ("temp_" ids) included.
    MessageList messages;
    bool isLoading = false;
    bool isSilentRefreshing = false;
    bool isEditing = false;
    bool isForwarding = false;
    // The last user-visible failure, or "message_not_found" after a failed jump.
    std::optional<QString> error;
    bool hasMore = true;
    // The next server page a plain load would fetch; page 1 is the newest.
    int currentPage = 1;
    std::optional<LastSeen> lastSeen;
    QList<TypingUser> typingUsers;
    ChatMode mode = ChatMode::tail;
    int windowNewestPage = 0;
    int windowOldestPage = 0;
    bool canPageNewer = false;
    bool canPageOlder = false;
    int newWhileJumpedCount = 0;
    std::optional<int> seededUnreadCount;
    bool deltaSyncFailed = false;
    MessageSyncStatus syncStatus = MessageSyncStatus::idle;
    bool anchoredAtUnread = false;
    std::optional<LastSeen> anchorMarker;

    MessageState copyWith(const MessageStateChanges& changes) const;

    // The first loaded message with that id.
    std::optional<ChatMessage> messageById(const QString& id) const;
    bool containsMessage(const QString& id) const;
    // The last message the user has seen; the unread position lies just after it.
    std::optional<LastSeen> effectiveLastSeen() const;
    // The unread count shown for the conversation.
    int unseenCountFor(const QString& userId) const;
    bool isCaughtUpFor(const QString& userId) const;
    bool isSettledForSeen() const { return !isLoading && syncStatus != MessageSyncStatus::syncing; }
    bool marksSeenOnScroll() const {
        return mode == ChatMode::tail || windowNewestPage == 1 || anchoredAtUnread;
    }
    const MessageListShape& listShape() const;

private:
    struct ListMemo {
        std::optional<MessageListShape> shape;
    };
    struct SeenMemo {
        bool lastSeenDone = false;
        std::optional<LastSeen> lastSeen;
        std::optional<QString> unseenUserId;
        int unseenCount = 0;
    };
    ListMemo& listMemo() const;
    SeenMemo& seenMemo() const;

    // Shared by copies that keep their inputs; filled on first use.
    mutable std::shared_ptr<ListMemo> listMemo_;
    mutable std::shared_ptr<SeenMemo> seenMemo_;
};
