#pragma once

#include "features/conversation/data/db/cached_core_memories_table.h"

#include <QCoroTask>
#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

class AppDatabase;

// Statements on cached_core_memories. Errors reach the caller.
class CachedCoreMemoriesDao {
public:
    // Rows a list read returns at most.
    static constexpr int listLimit = 30;

    explicit CachedCoreMemoriesDao(AppDatabase& db);

    // One batch; nothing for an empty list. Overwrites rows with the same key.
    QCoro::Task<void> upsertAll(std::vector<CachedCoreMemoriesCompanion> rows);
    // One transaction: upserts `rows`, then deletes the list's rows whose id is
    // not kept and, with a floor, whose created_at is at or after it (seconds).
    QCoro::Task<void> reconcileList(QString companyId, QSet<QString> keepIds, QString listType,
                                    std::vector<CachedCoreMemoriesCompanion> rows,
                                    std::optional<QDateTime> createdFloor);
    QCoro::Task<int> countForList(QString companyId, QString listType);
    // Newest created first, at most listLimit.
    QCoro::Task<std::vector<CachedCoreMemoryRow>> memoriesForList(QString companyId,
                                                                  QString listType);
    QCoro::Task<std::optional<CachedCoreMemoryRow>> newestRowForList(QString companyId,
                                                                     QString listType);
    QCoro::Task<int> deleteById(QString companyId, QString listType, QString memoryId);
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
