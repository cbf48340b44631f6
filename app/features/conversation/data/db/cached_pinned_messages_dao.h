#pragma once

#include "features/conversation/data/db/cached_pinned_messages_table.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class AppDatabase;

// Statements on cached_pinned_messages. Errors reach the caller.
class CachedPinnedMessagesDao {
public:
    explicit CachedPinnedMessagesDao(AppDatabase& db);

    QCoro::Task<std::optional<CachedPinnedMessagesRow>> rowForSlug(QString slug);
    // Insert; on a conflicting slug updates only the columns the companion carries.
    QCoro::Task<void> upsert(CachedPinnedMessagesCompanion row);
    // Sets latest_updated_at of an existing row; no row, no change.
    QCoro::Task<void> writeCursor(QString cursor, QString slug);
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
