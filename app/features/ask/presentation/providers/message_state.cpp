/*
 * Derives the next conversation state by copying the current one and overwriting the fields that
 * were given, and compares two states field by field. The free functions give messages a fixed
 * order and merge a sent question with the server's copy of it.
 */
#include "features/ask/presentation/providers/message_state.h"

#include "utils/common/apply_change.h"

namespace ask {

MessageState MessageState::copyWith(const MessageStateChanges& changes) const {
    MessageState next = *this;
    applyChange(next.messages, changes.messages);
    applyChange(next.typingIndicators, changes.typingIndicators);
    applyChange(next.isLoading, changes.isLoading);
    applyChange(next.isSending, changes.isSending);
    applyChange(next.error, changes.error, changes.clearError);
    applyChange(next.hasMore, changes.hasMore);
    applyChange(next.currentPage, changes.currentPage);
    applyChange(next.hasLoadedOnce, changes.hasLoadedOnce);
    // Assigned directly, so a change set without a stream error writes an empty one.
    next.streamError = changes.streamError;
    return next;
}

bool MessageState::operator==(const MessageState& other) const {
    const auto sameProgress = [](const QList<TypingIndicator>& a, const QList<TypingIndicator>& b) {
        // Comparing sizes first keeps b[i] in range below.
        if (a.size() != b.size()) {
            return false;
        }
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (!(a[i] == b[i]) || a[i].step != b[i].step || a[i].total != b[i].total) {
                return false;
            }
        }
        return true;
    };
    return messages == other.messages && sameProgress(typingIndicators, other.typingIndicators) &&
           isLoading == other.isLoading && isSending == other.isSending && error == other.error &&
           hasMore == other.hasMore && currentPage == other.currentPage &&
           hasLoadedOnce == other.hasLoadedOnce && streamError == other.streamError;
}

// Linear search. The pointer is borrowed from this state's list, so look the message up again
// after the state is replaced.
const ChatMessage* MessageState::messageById(const QString& id) const {
    for (const ChatMessage& message : messages) {
        if (message.id == id) {
            return &message;
        }
    }
    return nullptr;
}

bool compareMessagesChronologically(const ChatMessage& a, const ChatMessage& b) {
    if (a.timestamp != b.timestamp) {
        return a.timestamp < b.timestamp;
    }
    // Equal timestamps still get a fixed order; as text, "a10" comes before "a9".
    return a.id < b.id;
}

ChatMessage reconcileOptimisticAttachments(const ChatMessage& optimistic,
                                           const ChatMessage& server) {
    // The server's attachments win whenever it has some, even if they differ from the optimistic
    // ones.
    if (!server.attachments.isEmpty() || optimistic.attachments.isEmpty()) {
        return server;
    }
    return server.copyWith({.attachments = optimistic.attachments});
}

} // namespace ask
