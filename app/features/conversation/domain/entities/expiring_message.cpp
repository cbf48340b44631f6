/*
 * Works out whether a message's self-delete clock has run out and how much of its window is left
 * at a given time.
 */
#include "features/conversation/domain/entities/expiring_message.h"

#include "features/conversation/data/db/message_expiry_row.h"

#include <algorithm>

// The braces fill the members in declaration order, so the struct's fields and this list must keep
// the same order.
ExpiringMessage ExpiringMessage::fromRow(const MessageExpiryRow& row) {
    return ExpiringMessage{row.messageId, row.conversationSlug, row.windowSeconds, row.startedAt,
                           row.isFired};
}

bool ExpiringMessage::isDueAt(const QDateTime& now) const {
    if (isFired || windowSeconds < 1) {
        return false;
    }
    return expiresAt() <= now;
}

std::chrono::milliseconds ExpiringMessage::remainingAt(const QDateTime& now) const {
    const qint64 ms = now.msecsTo(expiresAt());
    return std::chrono::milliseconds(std::max<qint64>(ms, 0));
}

double ExpiringMessage::remainingFractionAt(const QDateTime& now) const {
    // Keeps a zero window out of the division below.
    if (windowSeconds < 1) {
        return 0.0;
    }
    // Whole milliseconds: with less than one left the bar is already empty.
    const double fraction = static_cast<double>(remainingAt(now).count()) /
                            (static_cast<double>(windowSeconds) * 1000.0);
    // Before startedAt more than the window remains: 90 s left of 60 gives 1.5, which is cut to
    // 1.0.
    return std::clamp(fraction, 0.0, 1.0);
}
