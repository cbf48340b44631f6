/*
 * Caches core memory lists in a database table and keeps one sync cursor per company and list type
 * in the preferences. Memories go in through toCompanion and come back through rowToModel, with
 * the raw JSON as the part that survives the round trip. The coroutines that catch failures take a
 * lifetime token before their first suspension and test it before they touch a member again, since
 * the object may be gone when they resume. getSince ties both stores together: it uses a cursor
 * only while the table holds a row for that list.
 */
#include "features/conversation/data/datasources/core_memory_local_data_source.h"

#include "features/conversation/data/db/cached_core_memories_dao.h"
#include "utils/common/json_text.h"
#include "utils/shared_pref_utils.h"

#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <utility>
#include <vector>

// cache_ receives the same prefix that cursorKey uses, so clearing by prefix and access by key
// refer to the same preferences.
CoreMemoryLocalDataSource::CoreMemoryLocalDataSource(CachedCoreMemoriesDao& dao,
                                                     std::shared_ptr<SharedPrefUtils> prefs)
    : dao_(dao), cache_(logName, cursorKeyPrefix, std::move(prefs)) {
}

// Reading, saving and removing a cursor all build the key here, so they cannot disagree. Company
// "42" with list "feed" gives "core_memory_sync_cursor_42_feed".
QString CoreMemoryLocalDataSource::cursorKey(const QString& companyId, const QString& listType) {
    return CachedListSupport::cursorKey(cursorKeyPrefix, companyId, listType);
}

std::optional<CachedCoreMemoriesCompanion>
CoreMemoryLocalDataSource::toCompanion(const QString& companyId, const QString& listType,
                                       const CoreMemoryModel& memory, const QDateTime& cachedAt) {
    // Without an id the row could not be addressed later, and without raw JSON rowToModel would
    // have nothing to rebuild the memory from.
    if (memory.id.isEmpty() || memory.raw.isEmpty()) {
        return std::nullopt;
    }
    // Only rawJson is read back into a model. The other columns repeat parts of it beside the row,
    // so changing a column alone would not change what getCoreMemories returns.
    return CachedCoreMemoriesCompanion{
        .memoryId = memory.id,
        .companyId = companyId,
        .listType = listType,
        .status = memory.status,
        .type = memory.type,
        .createdAt = memory.createdAt,
        .updatedAt = memory.updatedAt,
        .rawJson = compactJsonText(memory.raw),
        .cachedAt = cachedAt,
    };
}

std::optional<CoreMemoryModel>
CoreMemoryLocalDataSource::rowToModel(const CachedCoreMemoryRow& row) const {
    // Caught per row, so one unreadable row is logged and skipped while the rest of the list still
    // loads.
    try {
        return CoreMemoryModel::fromJson(CachedListSupport::decodeObject(row.rawJson));
    } catch (...) {
        cache_.logFailure(QStringLiteral("row parse failed: ") + row.memoryId,
                          std::current_exception());
        return std::nullopt;
    }
}

QCoro::Task<QList<CoreMemoryModel>> CoreMemoryLocalDataSource::getCoreMemories(QString companyId,
                                                                               QString listType) {
    // Taken before the first suspension, while the object is certain to exist; the token lives in
    // the coroutine frame and can be asked afterwards.
    const LifetimeToken alive = lifetime_.token();
    QList<CoreMemoryModel> memories;
    try {
        auto pending = dao_.memoriesForList(companyId, listType);
        const std::vector<CachedCoreMemoryRow> rows = co_await pending;
        // rowToModel may log through cache_, so the loop must not run once the object is gone. The
        // caller then gets an empty list.
        if (!alive) {
            co_return memories;
        }
        for (const CachedCoreMemoryRow& row : rows) {
            if (auto model = rowToModel(row)) {
                memories.append(std::move(*model));
            }
        }
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("getCoreMemories failed"), std::current_exception());
        }
        // Drops what was gathered before the failure, so a partial list is not mistaken for the
        // whole one.
        memories.clear();
    }
    co_return memories;
}

QCoro::Task<int> CoreMemoryLocalDataSource::countCoreMemories(QString companyId, QString listType) {
    const LifetimeToken alive = lifetime_.token();
    int count = 0;
    try {
        auto pending = dao_.countForList(companyId, listType);
        // Writes only to a local, so no lifetime check is needed on the success path.
        count = co_await pending;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("countCoreMemories failed"), std::current_exception());
        }
        // A failure reads as zero, which the caller cannot tell from an empty list.
        count = 0;
    }
    co_return count;
}

QCoro::Task<void> CoreMemoryLocalDataSource::upsertCoreMemories(QDateTime cachedAt,
                                                                QString companyId, QString listType,
                                                                QList<CoreMemoryModel> memories) {
    const LifetimeToken alive = lifetime_.token();
    try {
        std::vector<CachedCoreMemoriesCompanion> rows;
        // Memories that toCompanion refuses are left out without a log entry; the others share one
        // cachedAt stamp.
        for (const CoreMemoryModel& memory : memories) {
            if (auto row = toCompanion(companyId, listType, memory, cachedAt)) {
                rows.push_back(std::move(*row));
            }
        }
        auto write = dao_.upsertAll(std::move(rows));
        co_await write;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("upsertCoreMemories failed"),
                              std::current_exception());
        }
    }
}

QCoro::Task<void>
CoreMemoryLocalDataSource::reconcileCoreMemories(QDateTime cachedAt, QString companyId,
                                                 bool complete, QString listType,
                                                 QList<CoreMemoryModel> memories) {
    const LifetimeToken alive = lifetime_.token();
    try {
        // Holds the id of each listed memory that has one, even if it lacks raw JSON and yields no
        // row. An older stored copy therefore still counts as listed and is not pruned.
        QSet<QString> keepIds;
        std::optional<QDateTime> floor;
        std::vector<CachedCoreMemoriesCompanion> rows;
        for (const CoreMemoryModel& memory : memories) {
            if (!memory.id.isEmpty()) {
                keepIds.insert(memory.id);
            }
            // Every memory of the page bounds the window, stored or not.
            if (memory.createdAt.isValid() && (!floor || memory.createdAt < *floor)) {
                // Keeps the oldest valid creation time without relying on the page's order. For
                // memories created on days 10, 7 and 9 the floor ends at day 7, so a stored row
                // from day 5 lies outside the window and stays.
                floor = memory.createdAt;
            }
            if (auto row = toCompanion(companyId, listType, memory, cachedAt)) {
                rows.push_back(std::move(*row));
            }
        }
        // A complete page is the entire list, so the lower bound is lifted and older rows it does
        // not name can go too.
        if (complete) {
            floor.reset();
        }
        auto reconcile =
            dao_.reconcileList(companyId, std::move(keepIds), listType, std::move(rows), floor);
        co_await reconcile;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("reconcileCoreMemories failed"),
                              std::current_exception());
        }
    }
}

QCoro::Task<void> CoreMemoryLocalDataSource::deleteById(QString companyId, QString listType,
                                                        QString memoryId) {
    const LifetimeToken alive = lifetime_.token();
    try {
        // Removes the row only; the list's sync cursor keeps its value.
        auto pending = dao_.deleteById(companyId, listType, memoryId);
        co_await pending;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("deleteById failed for ") + memoryId,
                              std::current_exception());
        }
    }
}

std::optional<QString>
CoreMemoryLocalDataSource::readPersistedSince(const QString& companyId,
                                              const QString& listType) const {
    const std::optional<QString> stored = cache_.prefs().getString(cursorKey(companyId, listType));
    // An empty stored cursor counts as none, which lets getSince fall back to the newest row.
    if (!stored || stored->isEmpty()) {
        return std::nullopt;
    }
    return stored;
}

QCoro::Task<std::optional<QString>> CoreMemoryLocalDataSource::getSince(QString companyId,
                                                                        QString listType) {
    const LifetimeToken alive = lifetime_.token();
    std::optional<QString> since;
    try {
        auto pending = dao_.newestRowForList(companyId, listType);
        const std::optional<CachedCoreMemoryRow> newest = co_await pending;
        if (!alive) {
            co_return since;
        }
        // With no rows the stored cursor is ignored: syncing from it into an empty cache would
        // bring only later changes and leave the older memories missing.
        if (newest) {
            since = readPersistedSince(companyId, listType);
            if (!since) {
                // Falls back to the update time inside the newest row's JSON. The value is
                // returned but not saved as the cursor.
                since = CachedListSupport::updatedAtOf(newest->rawJson);
            }
        }
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("getSince failed"), std::current_exception());
        }
        since.reset();
    }
    co_return since;
}

QCoro::Task<void> CoreMemoryLocalDataSource::setSince(QString companyId, QString listType,
                                                      QString since) {
    const LifetimeToken alive = lifetime_.token();
    try {
        // An empty since is stored as given, but readPersistedSince later treats it as absent.
        auto save = cache_.prefs().saveString(cursorKey(companyId, listType), since);
        co_await save;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("setSince failed"), std::current_exception());
        }
    }
}

QCoro::Task<void> CoreMemoryLocalDataSource::clearSince(QString companyId, QString listType) {
    const LifetimeToken alive = lifetime_.token();
    try {
        // The rows stay, so the next getSince does not necessarily start from nothing: it can
        // still derive a value from the newest row.
        auto remove = cache_.prefs().remove(cursorKey(companyId, listType));
        co_await remove;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("clearSince failed"), std::current_exception());
        }
    }
}

QCoro::Task<void> CoreMemoryLocalDataSource::clearAll() {
    // Rows and cursors go together. A leftover cursor would be ignored while the table is empty,
    // but getSince would use it again as soon as a row arrived.
    QCoro::Task<void> clearing = cache_.clearAll([this] { return dao_.deleteAll(); });
    co_await clearing;
}
