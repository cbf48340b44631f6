#pragma once

#include "features/conversation/domain/entities/expiring_message.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class MessageExpiriesDao;

// The self-delete clocks started on this device. Never throws: failures are
// logged under "MessageExpiryRepository" and give the neutral value.
class MessageExpiryRepository {
public:
    static constexpr const char* logName = "MessageExpiryRepository";

    explicit MessageExpiryRepository(MessageExpiriesDao& dao) : dao_(dao) {}

    // The clock as stored: an existing one comes back unchanged, a new one with
    // its start in whole seconds. None on failure.
    QCoro::Task<std::optional<ExpiringMessage>> startClock(QString messageId,
                                                           QString conversationSlug,
                                                           QDateTime startedAt,
                                                           qint64 windowSeconds);
    // Fired clocks included.
    QCoro::Task<QList<ExpiringMessage>> clocksForConversation(QString slug);
    QCoro::Task<void> markFired(QString messageId);

private:
    MessageExpiriesDao& dao_;
    // Ends first: work resumed after the store is gone touches nothing of it.
    LifetimeGuard lifetime_;
};
