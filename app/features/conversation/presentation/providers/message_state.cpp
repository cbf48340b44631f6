/*
 * Builds changed copies of a conversation's state and derives the unread position, the unread
 * count and the list's layout shape from it. The derived values are computed on first use and kept
 * in two shared memos, one depending on the list alone and one on the seen data as well. copyWith
 * decides which memos a copy may share. unseenCountFor builds on effectiveLastSeen, and
 * isCaughtUpFor on unseenCountFor.
 */
#include "features/conversation/presentation/providers/message_state.h"

#include <algorithm>

namespace {

// Editing a member's text from "hi" to "hello" leaves the layout the same; the same change in a
// system message does not.
bool sameLayout(const ChatMessage& a, const ChatMessage& b) {
    if (&a == &b) {
        return true;
    }
    if (a.id != b.id || a.createdAt != b.createdAt || a.messageType != b.messageType ||
        a.senderId != b.senderId || a.systemEventType != b.systemEventType) {
        return false;
    }
    return a.messageType != MessageType::system || a.content == b.content;
}

// Tests whether a value was given, not what it is, so a given false or 0 replaces the current
// value.
template <class T> T pick(const std::optional<T>& given, const T& current) {
    return given ? *given : current;
}

} // namespace

bool MessageListShape::operator==(const MessageListShape& other) const {
    if (messages_.constData() == other.messages_.constData() &&
        messages_.size() == other.messages_.size()) {
        return true;
    }
    if (messages_.size() != other.messages_.size()) {
        return false;
    }
    for (qsizetype i = 0; i < messages_.size(); ++i) {
        // A message shared by both lists is the same message.
        if (messages_.itemAt(i) != other.messages_.itemAt(i) &&
            !sameLayout(messages_.at(i), other.messages_.at(i))) {
            return false;
        }
    }
    return true;
}

// Equal shapes have the same size and the same ids at both ends, so they hash alike. Lists that
// differ only in the middle collide, and operator== tells them apart.
std::size_t qHash(const MessageListShape& shape, std::size_t seed) {
    const MessageList& list = shape.messages();
    const QString first = list.isEmpty() ? QString() : list.first().id;
    const QString last = list.isEmpty() ? QString() : list.last().id;
    return qHashMulti(seed, list.size(), first, last);
}

MessageState MessageState::copyWith(const MessageStateChanges& c) const {
    MessageState next;
    next.messages = pick(c.messages, messages);
    next.isLoading = pick(c.isLoading, isLoading);
    next.isSilentRefreshing = pick(c.isSilentRefreshing, isSilentRefreshing);
    next.isEditing = pick(c.isEditing, isEditing);
    next.isForwarding = pick(c.isForwarding, isForwarding);
    next.error = c.error;
    next.hasMore = pick(c.hasMore, hasMore);
    next.currentPage = pick(c.currentPage, currentPage);
    next.lastSeen = c.clearLastSeen ? std::nullopt : (c.lastSeen ? c.lastSeen : lastSeen);
    next.typingUsers = pick(c.typingUsers, typingUsers);
    next.mode = pick(c.mode, mode);
    next.windowNewestPage = pick(c.windowNewestPage, windowNewestPage);
    next.windowOldestPage = pick(c.windowOldestPage, windowOldestPage);
    next.canPageNewer = pick(c.canPageNewer, canPageNewer);
    next.canPageOlder = pick(c.canPageOlder, canPageOlder);
    next.newWhileJumpedCount = pick(c.newWhileJumpedCount, newWhileJumpedCount);
    next.seededUnreadCount = c.clearSeededUnreadCount
                                 ? std::nullopt
                                 : (c.seededUnreadCount ? c.seededUnreadCount : seededUnreadCount);
    next.deltaSyncFailed = pick(c.deltaSyncFailed, deltaSyncFailed);
    next.syncStatus = pick(c.syncStatus, syncStatus);
    next.anchoredAtUnread = pick(c.anchoredAtUnread, anchoredAtUnread);
    next.anchorMarker =
        c.clearAnchorMarker ? std::nullopt : (c.anchorMarker ? c.anchorMarker : anchorMarker);

    if (!c.messages) {
        // Creates the memo if there is none yet, so that whatever either state computes later
        // serves both.
        listMemo();
        next.listMemo_ = listMemo_;
        // Every change of lastSeen, mode or the anchor comes with a new list, so these memos
        // only need the list, the seed and the clear flags to stay put.
        if (!c.seededUnreadCount && !c.clearLastSeen && !c.clearSeededUnreadCount &&
            !c.clearAnchorMarker) {
            seenMemo();
            next.seenMemo_ = seenMemo_;
        }
    }
    return next;
}

MessageState::ListMemo& MessageState::listMemo() const {
    if (!listMemo_) {
        listMemo_ = std::make_shared<ListMemo>();
    }
    return *listMemo_;
}

MessageState::SeenMemo& MessageState::seenMemo() const {
    if (!seenMemo_) {
        seenMemo_ = std::make_shared<SeenMemo>();
    }
    return *seenMemo_;
}

std::optional<ChatMessage> MessageState::messageById(const QString& id) const {
    // The list keeps its id index up as messages are added at its end, so a state made by
    // adding one does not index all of them again.
    const qsizetype at = messages.indexOfId(id);
    if (at < 0) {
        return std::nullopt;
    }
    return messages.at(at);
}

bool MessageState::containsMessage(const QString& id) const {
    return messages.containsId(id);
}

// In a jumped window only one anchored at the unread position has a marker. Otherwise the marker
// is the message just before the first unseen one from someone else: with m1 seen, m2 own and m3
// unseen, it is m2. If everything loaded is seen there is none.
std::optional<LastSeen> MessageState::effectiveLastSeen() const {
    SeenMemo& memo = seenMemo();
    if (memo.lastSeenDone) {
        return memo.lastSeen;
    }
    std::optional<LastSeen> result;
    if (mode == ChatMode::jumped) {
        result = anchoredAtUnread ? anchorMarker : std::nullopt;
    } else {
        const auto firstUnseen =
            std::find_if(messages.cbegin(), messages.cend(),
                         [](const ChatMessage& m) { return !m.isMe && !m.isSeen; });
        // No loaded message precedes the first unseen one, so the stored lastSeen is the only
        // position known.
        if (firstUnseen == messages.cbegin()) {
            // Also the empty list.
            result = lastSeen;
        } else if (firstUnseen != messages.cend()) {
            const ChatMessage& before = *(firstUnseen - 1);
            result = LastSeen{before.id, before.createdAt};
        }
    }
    memo.lastSeen = result;
    // A separate flag is needed because an empty marker is a valid result that should not be
    // computed again.
    memo.lastSeenDone = true;
    return result;
}

// The memo holds the count of one user; asking for another user recounts and replaces it.
int MessageState::unseenCountFor(const QString& userId) const {
    SeenMemo& memo = seenMemo();
    if (memo.unseenUserId == userId) {
        return memo.unseenCount;
    }
    int count = 0;
    // A jumped window that is not anchored at the unread position answers 0 and ignores the seed.
    if (mode != ChatMode::jumped || anchoredAtUnread) {
        const std::optional<LastSeen> marker = effectiveLastSeen();
        for (const ChatMessage& m : messages) {
            if (m.isMe || m.senderId == userId || m.isSeen) {
                continue;
            }
            // The marker's own time is already seen: with a marker at 10:00, a message of 10:00 is
            // skipped and one of 10:01 counts.
            if (marker && !(m.createdAt > marker->messageTime)) {
                continue;
            }
            ++count;
        }
        if (seededUnreadCount) {
            // The seed is a lower bound: 3 counted with a seed of 12 gives 12, with a seed of 2 it
            // gives 3.
            count = std::max(count, *seededUnreadCount);
        }
    }
    memo.unseenUserId = userId;
    memo.unseenCount = count;
    return count;
}

bool MessageState::isCaughtUpFor(const QString& userId) const {
    // Page 1 is the newest, so a window that does not reach it leaves newer messages out, and a
    // zero count would prove nothing.
    if (anchoredAtUnread && mode != ChatMode::tail && windowNewestPage != 1) {
        return false;
    }
    return unseenCountFor(userId) == 0;
}

// The reference points into the memo, so it holds only while some state sharing that memo exists.
const MessageListShape& MessageState::listShape() const {
    ListMemo& memo = listMemo();
    if (!memo.shape) {
        memo.shape.emplace(messages);
    }
    return *memo.shape;
}
