#pragma once

#include "base_repositories/local_persistence/cached_list_support.h"
#include "features/conversation/data/db/cached_core_memories_table.h"
#include "features/conversation/data/models/core_memory_model.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class CachedCoreMemoriesDao;
class SharedPrefUtils;

// The core memory lists per company and list type ("feed", "pending") and their
// sync cursors ("core_memory_sync_cursor_<company>_<type>", plain text).
//
// Never throws: a failure is logged under "CoreMemoryLocalDataSource".
class CoreMemoryLocalDataSource {
public:
    static constexpr const char* logName = "CoreMemoryLocalDataSource";
    static constexpr const char* cursorKeyPrefix = "core_memory_sync_cursor_";

    // `prefs` null means the process-wide store.
    explicit CoreMemoryLocalDataSource(CachedCoreMemoriesDao& dao,
                                       std::shared_ptr<SharedPrefUtils> prefs = nullptr);

    QCoro::Task<QList<CoreMemoryModel>> getCoreMemories(QString companyId, QString listType);
    QCoro::Task<int> countCoreMemories(QString companyId, QString listType);
    QCoro::Task<void> upsertCoreMemories(QDateTime cachedAt, QString companyId, QString listType,
                                         QList<CoreMemoryModel> memories);
    // Writes the list's first page and prunes what it no longer lists (only rows
    // created at or after the page's oldest memory unless `complete`).
    QCoro::Task<void> reconcileCoreMemories(QDateTime cachedAt, QString companyId, bool complete,
                                            QString listType, QList<CoreMemoryModel> memories);
    QCoro::Task<void> deleteById(QString companyId, QString listType, QString memoryId);
    QCoro::Task<std::optional<QString>> getSince(QString companyId, QString listType);
    QCoro::Task<void> setSince(QString companyId, QString listType, QString since);
    QCoro::Task<void> clearSince(QString companyId, QString listType);
    // Every row and every "core_memory_sync_cursor_" preference.
    QCoro::Task<void> clearAll();

    static QString cursorKey(const QString& companyId, const QString& listType);

private:
    std::optional<QString> readPersistedSince(const QString& companyId,
                                              const QString& listType) const;
    std::optional<CoreMemoryModel> rowToModel(const CachedCoreMemoryRow& row) const;
    static std::optional<CachedCoreMemoriesCompanion> toCompanion(const QString& companyId,
                                                                  const QString& listType,
                                                                  const CoreMemoryModel& memory,
                                                                  const QDateTime& cachedAt);

    CachedCoreMemoriesDao& dao_;
    CachedListSupport cache_;
    // Ends first: work resumed after the store is gone touches nothing of it.
    LifetimeGuard lifetime_;
};
