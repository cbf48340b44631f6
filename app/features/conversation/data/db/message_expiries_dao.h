#pragma once

#include "base_repositories/local_persistence/app_database.h"
#include "features/conversation/data/db/message_expiry_row.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// Every statement on message_expiries. Catches nothing.
class MessageExpiriesDao {
public:
    explicit MessageExpiriesDao(AppDatabase& database) : database_(database) {}

    // An existing row of the same message id is left exactly as it is.
    QCoro::Task<void> insertIfAbsent(MessageExpiriesCompanion companion);
    QCoro::Task<std::optional<MessageExpiryRow>> rowById(QString messageId);
    // Fired clocks included; no particular order.
    QCoro::Task<QList<MessageExpiryRow>> rowsForSlug(QString slug);
    QCoro::Task<int> markFired(QString messageId);

private:
    AppDatabase& database_;
};
