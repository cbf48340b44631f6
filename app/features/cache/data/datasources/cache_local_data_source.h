#pragma once

#include "features/cache/domain/entities/cache_entry.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class CacheEntriesDao;
class TimeSource;

// The file cache's store: the folder "file_cache" below the application data folder and
// one "cache_entries" row per file. A file is named by the first 128 bits of the SHA-256
// of its key (hexadecimal) and the address's extension; while it downloads it carries
// ".part" besides, and it gets its final name by an atomic rename that replaces.
class CacheLocalDataSource {
public:
    static constexpr char logName[] = "Cache";
    static constexpr char folderName[] = "file_cache";
    static constexpr char partSuffix[] = ".part";
    static constexpr std::int64_t orphanPartAgeSeconds = 3600;

    struct Target {
        QString finalPath;
        QString partPath;
    };

    // `dataDirectory`: where the folder goes (the application data folder); empty when
    // none could be found, and then every operation that needs the folder fails.
    // `legacyDirectory`: the former data location whose cache folder is removed once per
    // process (empty: none).
    CacheLocalDataSource(CacheEntriesDao& dao, TimeSource& time, QString dataDirectory,
                         QString legacyDirectory);

    QCoro::Task<Target> reserveTarget(QString key, QString extension);
    QCoro::Task<CacheEntry> commit(QString finalPath, QString partPath, QString key);
    // The entry of `key` when its file is in the folder; a row whose file is gone, or
    // that points outside the folder, is removed (with that outside file).
    QCoro::Task<std::optional<CacheEntry>> findOrHeal(QString key);
    QCoro::Task<void> touch(QString key);
    QCoro::Task<void> evict(QString key);
    // Never fails; a failure is logged.
    static void deleteDiskFile(const QString& path);
    // True when deleted, false when nothing was there; other failures throw.
    static bool deleteIfPresent(const QString& path);
    QCoro::Task<QList<CacheEntryRecord>> findOldest();
    QCoro::Task<QList<CacheEntryRecord>> findStale(QDateTime cutOff);
    QCoro::Task<std::int64_t> totalBytes();
    // Delete the row only when it was not used after the loop read it; rows deleted.
    QCoro::Task<int> deleteIfNotTouchedSince(std::int64_t id, QDateTime lastAccessed);
    QCoro::Task<int> deleteIfStillStale(std::int64_t id, QDateTime cutOff);
    // The same for several rows at once, in one transaction; rows deleted for each.
    QCoro::Task<QList<int>> deleteEachIfNotTouchedSince(QList<CacheEntryRecord> records);
    QCoro::Task<QList<int>> deleteEachIfStillStale(QList<CacheEntryRecord> records,
                                                   QDateTime cutOff);
    QCoro::Task<void> clearAll();
    // Removes ".part" files older than an hour; throws only when the folder cannot be had.
    QCoro::Task<void> sweepOrphanPartFiles();

    // The folder, made on first need; throws when it cannot be made.
    QString ensureCacheDir();
    // 32 lower-case hexadecimal digits.
    static QString hashUrl(const QString& key);
    // The legacy cache folder's clean-up; never fails. Run once per process, by the first
    // folder initialisation.
    static void deleteLegacyCacheDir(const QString& legacyDirectory, const QString& currentDir);
    // Lets a test run the once-per-process clean-up again.
    static void resetLegacyCleanupForTests();

private:
    CacheEntriesDao& dao_;
    TimeSource& time_;
    QString dataDirectory_;
    QString legacyDirectory_;
    QString cacheDir_;
    std::optional<QString> initFailure_;
    // A query may answer after the providers took the store with them.
    LifetimeGuard lifetime_;
};
