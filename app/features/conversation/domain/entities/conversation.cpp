/*
 * Derives values from conversation records: the avatar letter, whether the user sent the latest
 * message, a hash that agrees with the defaulted equality, and an unread sum over a list.
 */
#include "features/conversation/domain/entities/conversation.h"

#include "features/conversation/domain/entities/conversation_unread_totals.h"

#include <QHashFunctions>

namespace {

// An empty optional hands the seed back unchanged, so nothing is dereferenced.
template <class T> size_t hashOptional(const std::optional<T>& value, size_t seed) {
    return value ? qHash(*value, seed) : seed;
}

} // namespace

QString Conversation::avatarLetter() const {
    if (!name || name->isEmpty()) {
        return QStringLiteral("?");
    }
    return name->left(1).toUpper();
}

std::optional<bool> Conversation::latestMessageIsMine(const std::optional<QString>& userId) const {
    if (!userId || !latestMessage || !latestMessage->senderId ||
        latestMessage->senderId->isEmpty()) {
        return std::nullopt;
    }
    return *latestMessage->senderId == *userId;
}

// Equal conversations hash alike; a few identifying fields are enough for that.
size_t qHash(const Conversation& c, size_t seed) {
    // updatedAt goes in as milliseconds since the epoch because QDateTime equality compares
    // instants: equal times in different zones must hash alike.
    seed = qHashMulti(seed, c.id, c.slug, c.lastMessage, c.timestamp, c.unreadCount,
                      c.updatedAt.toMSecsSinceEpoch(), c.isArchived, c.isConfidential);
    return hashOptional(c.name, seed);
}

int ConversationUnreadTotals::unreadTotal(const QList<Conversation>& conversations) {
    int total = 0;
    for (const Conversation& conversation : conversations) {
        // A conversation without a participant status is counted too, since an empty optional
        // never equals pending: counts 3, 5 (pending) and 2 give 5.
        if (conversation.participantStatus != ParticipantStatus::pending) {
            total += conversation.unreadCount;
        }
    }
    return total;
}
