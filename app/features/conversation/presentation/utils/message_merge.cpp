/*
 * Defines the chronological order of messages and merges two batches into one list in that order.
 * The sorts and both merge overloads go through compareMessagesChronologically, so they agree on
 * how equal times are resolved. Merging first removes duplicate ids through a hash of list
 * positions and sorts afterwards. Two small checks at the end recognise messages that still carry
 * a temporary id.
 */
#include "features/conversation/presentation/utils/message_merge.h"

#include <QHash>

#include <algorithm>

// Returns 0 only when both time and id match, so messages created at the same moment still have a
// fixed order.
int compareMessagesChronologically(const ChatMessage& a, const ChatMessage& b) {
    if (a.createdAt != b.createdAt) {
        return a.createdAt < b.createdAt ? -1 : 1;
    }
    // QString's operator< compares UTF-16 code units.
    if (a.id == b.id) {
        return 0;
    }
    return a.id < b.id ? -1 : 1;
}

// Strictly before: false for equal messages, as the standard sort algorithms require of a
// comparator.
bool messageIsChronologicallyBefore(const ChatMessage& a, const ChatMessage& b) {
    return compareMessagesChronologically(a, b) < 0;
}

QList<ChatMessage> mergeAndSortMessagesById(const QList<ChatMessage>& existing,
                                            const QList<ChatMessage>& incoming, bool descending) {
    QList<ChatMessage> merged;
    merged.reserve(existing.size() + incoming.size());
    // Holds positions rather than pointers, which stay right while the list grows. A replacement
    // takes the old slot: existing a, b with incoming b, c gives a, the new b, c. Repeats within
    // one input collapse the same way.
    QHash<QString, qsizetype> slotById;
    slotById.reserve(existing.size() + incoming.size());
    const auto take = [&](const QList<ChatMessage>& list) {
        for (const ChatMessage& message : list) {
            const auto found = slotById.constFind(message.id);
            if (found != slotById.constEnd()) {
                merged[*found] = message;
            } else {
                slotById.insert(message.id, merged.size());
                merged.append(message);
            }
        }
    };
    // This order makes incoming win, since a later message overwrites an earlier one.
    take(existing);
    take(incoming);
    if (descending) {
        std::stable_sort(merged.begin(), merged.end(),
                         [](const ChatMessage& a, const ChatMessage& b) {
                             return compareMessagesChronologically(a, b) > 0;
                         });
    } else {
        sortMessagesChronologically(merged);
    }
    return merged;
}

// Moves list items around instead of messages, so a kept message is not copied; each incoming one
// is copied into a new shared object.
MessageList mergeAndSortMessagesById(const MessageList& existing,
                                     const QList<ChatMessage>& incoming, bool descending) {
    QList<MessageList::Item> merged;
    merged.reserve(existing.size() + incoming.size());
    QHash<QString, qsizetype> slotById;
    slotById.reserve(existing.size() + incoming.size());
    const auto take = [&](const QString& id, MessageList::Item item) {
        const auto found = slotById.constFind(id);
        if (found != slotById.constEnd()) {
            merged[*found] = std::move(item);
        } else {
            slotById.insert(id, merged.size());
            merged.append(std::move(item));
        }
    };
    for (qsizetype i = 0; i < existing.size(); ++i) {
        take(existing.at(i).id, existing.itemAt(i));
    }
    for (const ChatMessage& message : incoming) {
        take(message.id, std::make_shared<const ChatMessage>(message));
    }
    MessageList out;
    out.reserve(merged.size());
    // The items are moved out, so merged must not be read after this loop.
    for (MessageList::Item& item : merged) {
        out.append(std::move(item));
    }
    if (descending) {
        out.stableSort([](const ChatMessage& a, const ChatMessage& b) {
            return compareMessagesChronologically(a, b) > 0;
        });
    } else {
        sortMessagesChronologically(out);
    }
    return out;
}

void sortMessagesChronologically(MessageList& messages) {
    // An ordered list costs one read-only pass and is left untouched.
    if (std::is_sorted(messages.cbegin(), messages.cend(), messageIsChronologicallyBefore)) {
        return;
    }
    messages.stableSort(messageIsChronologicallyBefore);
}

void sortMessagesChronologically(QList<ChatMessage>& messages) {
    // The const iterators also avoid detaching a QList that shares its storage, which begin()
    // would do.
    if (std::is_sorted(messages.cbegin(), messages.cend(), messageIsChronologicallyBefore)) {
        return;
    }
    std::stable_sort(messages.begin(), messages.end(), messageIsChronologicallyBefore);
}

bool isTemporaryMessageId(const QString& id) {
    return id.startsWith(QLatin1String("temp_"));
}

// Both conditions count: a failed message with any other id is not treated as unsent.
bool isFailedUnsentMessage(const ChatMessage& message) {
    return message.status == MessageStatus::failed && isTemporaryMessageId(message.id);
}
