/*
 * Runs the SQL of the cache table. Each method hands a callback to the database object, which
 * supplies the connection, and returns the resulting task; callbacks capture their arguments by
 * value because the method's parameters end with the call. Whole rows are read through one shared
 * SELECT and row reader. The conditional deletes test the time again inside the DELETE itself, so
 * a row used since it was read survives.
 */
#include "features/cache/data/db/cache_entries_dao.h"

#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace {

// readCacheEntryRows reads these columns by index, 0 to 5, so a change of order has to be made in
// both places.
constexpr char kCacheEntryColumns[] =
    "SELECT id, cache_key, cache_value, size_bytes, cached_at, last_accessed FROM cache_entries";

QList<CacheEntryRow> readCacheEntryRows(SQLite::Statement& statement) {
    QList<CacheEntryRow> rows;
    while (statement.executeStep()) {
        rows.append(CacheEntryRow{
            statement.getColumn(0).getInt64(), db_statements::text(statement.getColumn(1)),
            db_statements::text(statement.getColumn(2)), statement.getColumn(3).getInt64(),
            db_statements::dateTime(statement.getColumn(4)),
            db_statements::dateTime(statement.getColumn(5))});
    }
    return rows;
}

// The tail follows the table name directly, so it must be empty or begin with a space. Its
// question marks are filled from `values` in order; SQLite counts parameters from 1, so values[0]
// goes to parameter 1.
QList<CacheEntryRow> selectCacheEntries(SQLite::Database& db, const std::string& tail,
                                        const std::vector<db_statements::Value>& values) {
    SQLite::Statement statement(db, std::string(kCacheEntryColumns) + tail);
    for (size_t i = 0; i < values.size(); ++i) {
        db_statements::bind(statement, int(i + 1), values[i]);
    }
    return readCacheEntryRows(statement);
}

} // namespace

QCoro::Task<std::optional<CacheEntryRow>> CacheEntriesDao::findByKey(QString key) {
    return db_.run([key = std::move(key)](SQLite::Database& db) -> std::optional<CacheEntryRow> {
        const QList<CacheEntryRow> rows = selectCacheEntries(db, " WHERE cache_key = ?", {key});
        return rows.isEmpty() ? std::nullopt : std::optional<CacheEntryRow>(rows.first());
    });
}

// A key without a row matches nothing, and no row is created for it.
QCoro::Task<int> CacheEntriesDao::bumpLastAccessedByKey(QString key, QDateTime time) {
    return db_.run([key = std::move(key),
                    seconds = db_values::fromDateTime(time)](SQLite::Database& db) {
        return db_statements::execute(
            db, QStringLiteral("UPDATE cache_entries SET last_accessed = ? WHERE cache_key = ?"),
            {seconds, key});
    });
}

QCoro::Task<std::int64_t> CacheEntriesDao::insertRow(QString key, QString value,
                                                     std::int64_t sizeBytes, QDateTime cachedAt,
                                                     QDateTime lastAccessed) {
    return db_.run([key = std::move(key), value = std::move(value), sizeBytes,
                    cached = db_values::fromDateTime(cachedAt),
                    accessed = db_values::fromDateTime(lastAccessed)](SQLite::Database& db) {
        db_statements::execute(db,
                               QStringLiteral("INSERT INTO cache_entries (cache_key, cache_value, "
                                              "size_bytes, cached_at, last_accessed) "
                                              "VALUES (?, ?, ?, ?, ?)"),
                               {key, value, sizeBytes, cached, accessed});
        // Read in the same callback as the insert, because the connection remembers only its
        // latest insert.
        return std::int64_t(db.getLastInsertRowid());
    });
}

QCoro::Task<int> CacheEntriesDao::deleteById(std::int64_t id) {
    return db_.run([id](SQLite::Database& db) {
        return db_statements::execute(db, QStringLiteral("DELETE FROM cache_entries WHERE id = ?"),
                                      {id});
    });
}

QCoro::Task<QList<CacheEntryRow>> CacheEntriesDao::findStale(QDateTime cutOff) {
    return db_.run([seconds = db_values::fromDateTime(cutOff)](SQLite::Database& db) {
        // The 20 is written into the SQL here and in findOldest and has to agree with batchSize. A
        // row used exactly at the cut-off is not stale.
        return selectCacheEntries(
            db, " WHERE last_accessed < ? ORDER BY last_accessed ASC LIMIT 20", {seconds});
    });
}

QCoro::Task<int> CacheEntriesDao::deleteIfStillStale(std::int64_t id, QDateTime cutOff) {
    return db_.run([id, seconds = db_values::fromDateTime(cutOff)](SQLite::Database& db) {
        // The same strict comparison as in findStale: with a cut-off of 1000 a row at 990 goes,
        // and one touched to 1005 since the read stays.
        return db_statements::execute(
            db, QStringLiteral("DELETE FROM cache_entries WHERE id = ? AND last_accessed < ?"),
            {id, seconds});
    });
}

QCoro::Task<QList<CacheEntryRow>> CacheEntriesDao::findOldest() {
    return db_.run([](SQLite::Database& db) {
        return selectCacheEntries(db, " ORDER BY last_accessed ASC LIMIT 20", {});
    });
}

QCoro::Task<int> CacheEntriesDao::deleteIfNotTouchedSince(std::int64_t id, QDateTime time) {
    return db_.run([id, seconds = db_values::fromDateTime(time)](SQLite::Database& db) {
        // Equality has to pass, as an untouched row still holds exactly the time that was read:
        // with 1000 read, the row goes while it is at 1000 and stays once touched to 1005.
        return db_statements::execute(
            db, QStringLiteral("DELETE FROM cache_entries WHERE id = ? AND last_accessed <= ?"),
            {id, seconds});
    });
}

QCoro::Task<QList<int>>
CacheEntriesDao::deleteEachConditionally(QList<std::pair<std::int64_t, QDateTime>> rows,
                                         bool stale) {
    std::vector<std::pair<std::int64_t, std::int64_t>> bound;
    for (const auto& [id, time] : rows) {
        bound.emplace_back(id, db_values::fromDateTime(time));
    }
    return db_.transaction([bound = std::move(bound), stale](SQLite::Database& db) {
        SQLite::Statement statement(
            db, stale ? "DELETE FROM cache_entries WHERE id = ? AND last_accessed < ?"
                      : "DELETE FROM cache_entries WHERE id = ? AND last_accessed <= ?");
        // Keeps the order of the input. For (7, 1000) and (8, 1000) with `stale` unset, where row
        // 7 is unchanged and row 8 has moved to 1005, the result is 1, 0.
        QList<int> deleted;
        for (const auto& [id, seconds] : bound) {
            statement.bind(1, id);
            statement.bind(2, seconds);
            deleted.append(statement.exec());
            // SQLite wants a statement reset after a run before new values are bound to it in the
            // next round.
            statement.reset();
        }
        return deleted;
    });
}

QCoro::Task<std::int64_t> CacheEntriesDao::totalSizeBytes() {
    return db_.run([](SQLite::Database& db) {
        // SUM over no rows is NULL, which COALESCE turns into 0, so an empty table needs no
        // special case.
        SQLite::Statement statement(db, "SELECT COALESCE(SUM(size_bytes), 0) FROM cache_entries");
        statement.executeStep();
        return std::int64_t(statement.getColumn(0).getInt64());
    });
}

// Unlike the pruning reads this has no limit and no order, so the whole table is held in memory at
// once.
QCoro::Task<QList<CacheEntryRow>> CacheEntriesDao::findAll() {
    return db_.run([](SQLite::Database& db) { return selectCacheEntries(db, "", {}); });
}

QCoro::Task<int> CacheEntriesDao::deleteAll() {
    return db_.run([](SQLite::Database& db) { return db.exec("DELETE FROM cache_entries;"); });
}
