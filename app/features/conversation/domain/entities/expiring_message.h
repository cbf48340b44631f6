#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>

struct MessageExpiryRow;

// The self-delete clock of one message, as stored on this device.
struct ExpiringMessage {
    QString messageId;
    QString conversationSlug;
    qint64 windowSeconds = 0;
    QDateTime startedAt;
    bool isFired = false;

    static ExpiringMessage fromRow(const MessageExpiryRow& row);

    QDateTime expiresAt() const { return startedAt.addSecs(windowSeconds); }
    // Due from the instant of expiry on; never when fired or without a window.
    bool isDueAt(const QDateTime& now) const;
    // Zero once expired; ignores isFired.
    std::chrono::milliseconds remainingAt(const QDateTime& now) const;
    // Remaining share of the window, 0.0 to 1.0; ignores isFired.
    double remainingFractionAt(const QDateTime& now) const;

    ExpiringMessage copyWith(bool fired) const {
        ExpiringMessage copy = *this;
        copy.isFired = fired;
        return copy;
    }

    bool operator==(const ExpiringMessage&) const = default;
};
