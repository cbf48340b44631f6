#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class AppDatabase;

// One row of "cache_entries".
struct CacheEntryRow {
    std::int64_t id = 0;
    QString cacheKey;
    QString cacheValue;
    std::int64_t sizeBytes = 0;
    QDateTime cachedAt;
    QDateTime lastAccessed;

    bool operator==(const CacheEntryRow&) const = default;
};

// Access object of the "cache_entries" table; reached as AppDatabase's cacheEntriesDao().
// The pruning reads take at most 20 rows, least recently used first; the conditional
// deletes remove a row only when it was not used since it was read.
class CacheEntriesDao {
public:
    static constexpr int batchSize = 20;

    explicit CacheEntriesDao(AppDatabase& db) : db_(db) {}

    QCoro::Task<std::optional<CacheEntryRow>> findByKey(QString key);
    QCoro::Task<int> bumpLastAccessedByKey(QString key, QDateTime time);
    // A second row with the same key fails on the unique constraint.
    QCoro::Task<std::int64_t> insertRow(QString key, QString value, std::int64_t sizeBytes,
                                        QDateTime cachedAt, QDateTime lastAccessed);
    QCoro::Task<int> deleteById(std::int64_t id);
    QCoro::Task<QList<CacheEntryRow>> findStale(QDateTime cutOff);
    QCoro::Task<int> deleteIfStillStale(std::int64_t id, QDateTime cutOff);
    QCoro::Task<QList<CacheEntryRow>> findOldest();
    QCoro::Task<int> deleteIfNotTouchedSince(std::int64_t id, QDateTime time);
    // The conditional deletes of one pruning batch in one transaction: for each (id, time)
    // the rows deleted (0 or 1) by deleteIfNotTouchedSince, or by deleteIfStillStale when
    // `stale` is set.
    QCoro::Task<QList<int>> deleteEachConditionally(QList<std::pair<std::int64_t, QDateTime>> rows,
                                                    bool stale);
    QCoro::Task<std::int64_t> totalSizeBytes();
    QCoro::Task<QList<CacheEntryRow>> findAll();
    // Deletes every row; the number of rows deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
