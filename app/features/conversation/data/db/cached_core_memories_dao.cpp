/*
 * Caches core memories per company and list type in cached_core_memories and brings a stored list
 * in line with a fresh set of rows. Companions pass through coreMemoryValues into upserts, and
 * stored rows come back through readCoreMemory, which depends on the column order of the shared
 * SELECT. Batches run in an AppDatabase transaction and single statements through run, with
 * arguments captured by value in the job. List order and pruning go by created_at, while the
 * newest row is chosen by updated_at.
 */
#include "features/conversation/data/db/cached_core_memories_dao.h"

#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"
#include "core/logging/dev_log.h"

#include <QStringList>

#include <utility>

namespace {

// These three columns together identify a row for the upsert, so the same memory can be stored
// once in each list of a company.
constexpr const char* coreMemoryKey = "memory_id, company_id, list_type";
// Already holds the WHERE clause for parameters 1 and 2 and ends in a space, so callers append
// only ORDER BY and LIMIT, and further parameters start at 3. readCoreMemory reads the nine
// columns by position.
constexpr const char* selectCoreMemories =
    "SELECT memory_id, company_id, list_type, status, type, created_at, updated_at, raw_json, "
    "cached_at FROM cached_core_memories WHERE company_id = ? AND list_type = ? ";

// Leaves out fields that are not set, so that an update does not overwrite what is stored for
// them. A field set to an empty string still counts as set and is written.
db_statements::Columns coreMemoryValues(const CachedCoreMemoriesCompanion& row) {
    db_statements::Columns columns;
    // Both helpers append to `columns` by reference; they differ only in that dates are first
    // converted to the stored integer.
    const auto text = [&columns](const char* name, const std::optional<QString>& value) {
        if (value) {
            columns.emplace_back(name, *value);
        }
    };
    const auto date = [&columns](const char* name, const std::optional<QDateTime>& value) {
        if (value) {
            columns.emplace_back(name, db_values::fromDateTime(*value));
        }
    };
    text("memory_id", row.memoryId);
    text("company_id", row.companyId);
    text("list_type", row.listType);
    text("status", row.status);
    text("type", row.type);
    date("created_at", row.createdAt);
    date("updated_at", row.updatedAt);
    text("raw_json", row.rawJson);
    date("cached_at", row.cachedAt);
    return columns;
}

// Relies on the caller's transaction to make the batch all or nothing.
void writeCoreMemories(SQLite::Database& db, const std::vector<CachedCoreMemoriesCompanion>& rows) {
    db_statements::StatementCache cache(db);
    for (const auto& row : rows) {
        db_statements::upsert(cache, CachedCoreMemoriesTable::tableName, coreMemoryKey,
                              coreMemoryValues(row));
    }
}

CachedCoreMemoryRow readCoreMemory(SQLite::Statement& statement) {
    return CachedCoreMemoryRow{
        .memoryId = db_statements::text(statement.getColumn(0)),
        .companyId = db_statements::text(statement.getColumn(1)),
        .listType = db_statements::text(statement.getColumn(2)),
        .status = db_statements::text(statement.getColumn(3)),
        .type = db_statements::text(statement.getColumn(4)),
        .createdAt = db_statements::dateTime(statement.getColumn(5)),
        .updatedAt = db_statements::dateTime(statement.getColumn(6)),
        .rawJson = db_statements::text(statement.getColumn(7)),
        .cachedAt = db_statements::dateTime(statement.getColumn(8)),
    };
}

} // namespace

CachedCoreMemoriesDao::CachedCoreMemoriesDao(AppDatabase& db) : db_(db) {
}

QCoro::Task<void> CachedCoreMemoriesDao::upsertAll(std::vector<CachedCoreMemoriesCompanion> rows) {
    if (rows.empty()) {
        co_return;
    }
    // Has to be read before the move into the job empties the vector.
    const auto count = rows.size();
    auto task = db_.transaction(
        [rows = std::move(rows)](SQLite::Database& db) { writeCoreMemories(db, rows); });
    co_await task;
    devLog(QStringLiteral("[CachedCoreMemoriesDao] upsertAll count=%1").arg(count));
}

QCoro::Task<void>
CachedCoreMemoriesDao::reconcileList(QString companyId, QSet<QString> keepIds, QString listType,
                                     std::vector<CachedCoreMemoriesCompanion> rows,
                                     std::optional<QDateTime> createdFloor) {
    const auto upserts = rows.size();
    auto task = db_.transaction([companyId, keepIds = std::move(keepIds), listType,
                                 rows = std::move(rows), createdFloor](SQLite::Database& db) {
        // The upserts come first, so the scan below sees them too: a row just written is pruned if
        // its id is not in keepIds and the floor does not spare it.
        writeCoreMemories(db, rows);
        SQLite::Statement select(db, "SELECT memory_id, created_at FROM cached_core_memories "
                                     "WHERE company_id = ? AND list_type = ?");
        select.bind(1, companyId.toStdString());
        select.bind(2, listType.toStdString());
        const bool hasFloor = createdFloor.has_value();
        const std::int64_t floorSeconds = hasFloor ? db_values::fromDateTime(*createdFloor) : 0;
        // Filled completely before the first DELETE, so no rows vanish while the SELECT is still
        // stepping.
        QStringList stale;
        while (select.executeStep()) {
            const QString id = db_statements::text(select.getColumn(0));
            if (keepIds.contains(id)) {
                continue;
            }
            // The floor is compared with created_at, not updated_at. With a floor of 1000, an
            // unkept memory created at 900 stays even if it was updated at 2000, and one created
            // at exactly 1000 is removed.
            if (hasFloor && select.getColumn(1).getInt64() < floorSeconds) {
                continue;
            }
            stale.append(id);
        }
        // Prepared once and run for each stale id, so the number of ids never meets SQLite's limit
        // on bound parameters.
        SQLite::Statement remove(db, "DELETE FROM cached_core_memories WHERE company_id = ? AND "
                                     "list_type = ? AND memory_id = ?");
        int pruned = 0;
        for (const QString& id : stale) {
            // A statement that has run must be reset before it accepts new bindings; on the first
            // pass this has no effect.
            remove.reset();
            remove.bind(1, companyId.toStdString());
            remove.bind(2, listType.toStdString());
            remove.bind(3, id.toStdString());
            pruned += remove.exec();
        }
        return pruned;
    });
    const int pruned = co_await task;
    devLog(QStringLiteral("[CachedCoreMemoriesDao] reconcileList company=%1 type=%2 upserts=%3 "
                          "pruned=%4")
               .arg(companyId, listType)
               .arg(upserts)
               .arg(pruned));
}

QCoro::Task<int> CachedCoreMemoriesDao::countForList(QString companyId, QString listType) {
    auto task = db_.run([companyId, listType](SQLite::Database& db) {
        // Counts the whole list without applying listLimit, so the number can be larger than the
        // size of what memoriesForList returns.
        SQLite::Statement select(db, "SELECT COUNT(memory_id) FROM cached_core_memories WHERE "
                                     "company_id = ? AND list_type = ?");
        select.bind(1, companyId.toStdString());
        select.bind(2, listType.toStdString());
        // An aggregate without GROUP BY gives one row even for an empty list, so a list with no
        // memories normally reaches getColumn and reads 0.
        return select.executeStep() ? select.getColumn(0).getInt() : 0;
    });
    const int count = co_await task;
    co_return count;
}

QCoro::Task<std::vector<CachedCoreMemoryRow>>
CachedCoreMemoriesDao::memoriesForList(QString companyId, QString listType) {
    auto task = db_.run([companyId, listType](SQLite::Database& db) {
        // Newest created first, cut off at listLimit, so in a longer list the oldest memories are
        // left out. Equal created_at values have no fixed order.
        SQLite::Statement select(db, std::string(selectCoreMemories) +
                                         "ORDER BY created_at DESC LIMIT ?");
        select.bind(1, companyId.toStdString());
        select.bind(2, listType.toStdString());
        select.bind(3, listLimit);
        std::vector<CachedCoreMemoryRow> rows;
        while (select.executeStep()) {
            rows.push_back(readCoreMemory(select));
        }
        return rows;
    });
    std::vector<CachedCoreMemoryRow> rows = co_await task;
    co_return rows;
}

// Sorts by updated_at, so the result need not be the first entry of memoriesForList: an old memory
// edited last wins here. On equal times the greater memory_id is chosen, which keeps the answer
// stable between calls.
QCoro::Task<std::optional<CachedCoreMemoryRow>>
CachedCoreMemoriesDao::newestRowForList(QString companyId, QString listType) {
    auto task =
        db_.run([companyId, listType](SQLite::Database& db) -> std::optional<CachedCoreMemoryRow> {
            SQLite::Statement select(db, std::string(selectCoreMemories) +
                                             "ORDER BY updated_at DESC, memory_id DESC LIMIT 1");
            select.bind(1, companyId.toStdString());
            select.bind(2, listType.toStdString());
            if (!select.executeStep()) {
                return std::nullopt;
            }
            return readCoreMemory(select);
        });
    std::optional<CachedCoreMemoryRow> row = co_await task;
    co_return row;
}

// Removes the memory from one list only; rows with the same id under another list type or company
// remain. The result is 0 when nothing matched.
QCoro::Task<int> CachedCoreMemoriesDao::deleteById(QString companyId, QString listType,
                                                   QString memoryId) {
    auto task = db_.run([companyId, listType, memoryId](SQLite::Database& db) {
        SQLite::Statement statement(db, "DELETE FROM cached_core_memories WHERE memory_id = ? "
                                        "AND company_id = ? AND list_type = ?");
        statement.bind(1, memoryId.toStdString());
        statement.bind(2, companyId.toStdString());
        statement.bind(3, listType.toStdString());
        return statement.exec();
    });
    const int deleted = co_await task;
    co_return deleted;
}

// Has no company filter, so it empties the cache for all of them and returns how many rows were
// removed.
QCoro::Task<int> CachedCoreMemoriesDao::deleteAll() {
    auto task = db_.run([](SQLite::Database& db) {
        SQLite::Statement statement(db, "DELETE FROM cached_core_memories");
        return statement.exec();
    });
    const int deleted = co_await task;
    co_return deleted;
}
