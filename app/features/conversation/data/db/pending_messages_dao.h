#pragma once

#include "base_repositories/local_persistence/app_database.h"
#include "features/conversation/data/db/pending_message_row.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

// Every statement on pending_messages. Catches nothing.
class PendingMessagesDao {
public:
    explicit PendingMessagesDao(AppDatabase& database) : database_(database) {}

    // Insert; a row with the same temp_id is updated with the given columns.
    QCoro::Task<void> upsert(PendingMessagesCompanion companion);
    // Oldest first.
    QCoro::Task<QList<PendingMessageRow>> pendingForSlug(QString slug);
    QCoro::Task<int> deleteByTempId(QString tempId);
    QCoro::Task<bool> hasAny();
    // Rows with upload ids created at or before the cut-off.
    QCoro::Task<int> deleteExpiredMediaBefore(QDateTime cutoff);
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& database_;
};
