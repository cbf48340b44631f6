/*
 * Keeps cached files on disk and their table rows in step. reserveTarget hands out a final and a
 * temporary path, the caller fills the temporary one, and commit renames it and inserts the row;
 * findOrHeal looks it up later, and the find and conditional delete methods let a caller prune in
 * batches. ensureCacheDir resolves the folder on first need and starts the clean-up of the former
 * one. A method that needs members again after awaiting a query checks a lifetime token first,
 * because the object may be gone by then.
 */
#include "features/cache/data/datasources/cache_local_data_source.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/services/error_report_service.h"
#include "features/cache/data/db/cache_entries_dao.h"
#include "framework/async/time_source.h"
#include "framework/sqlite/private_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

bool legacyCleanupStarted = false;

// Path-aware: "/a/file_cache2/x" is not inside "/a/file_cache".
bool liesStrictlyWithin(const QString& path, const QString& folder) {
    const QString cleanFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString cleanPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString relative = QDir(cleanFolder).relativeFilePath(cleanPath);
    // Compares text only; symbolic links are not resolved. Below "/a/file_cache" the path
    // "/a/file_cache/x" becomes "x" and is accepted, while "/a/file_cache2/x" becomes
    // "../file_cache2/x" and is refused. The last test catches a path on another drive, which has
    // no relative form.
    return !relative.isEmpty() && relative != QLatin1String(".") &&
           !relative.startsWith(QLatin1String("..")) && !QDir::isAbsolutePath(relative);
}

// cachedAt is dropped; lastAccessed has to be kept, since deleteEachIfNotTouchedSince compares it
// with the row's current time.
CacheEntryRecord recordOf(const CacheEntryRow& row) {
    return CacheEntryRecord{row.id, row.cacheKey, row.cacheValue, row.sizeBytes, row.lastAccessed};
}

QList<CacheEntryRecord> recordsOf(const QList<CacheEntryRow>& rows) {
    QList<CacheEntryRecord> records;
    records.reserve(rows.size());
    for (const CacheEntryRow& row : rows) {
        records.append(recordOf(row));
    }
    return records;
}

} // namespace

CacheLocalDataSource::CacheLocalDataSource(CacheEntriesDao& dao, TimeSource& time,
                                           QString dataDirectory, QString legacyDirectory)
    : dao_(dao), time_(time), dataDirectory_(std::move(dataDirectory)),
      legacyDirectory_(std::move(legacyDirectory)) {
}

// SHA-256 yields 64 hexadecimal digits, of which the first 32 are kept. The same key gives the
// same name again, so a new download replaces the old file. The pattern in deleteLegacyCacheDir
// expects this shape.
QString CacheLocalDataSource::hashUrl(const QString& key) {
    return QString::fromLatin1(
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

QString CacheLocalDataSource::ensureCacheDir() {
    if (!cacheDir_.isEmpty()) {
        return cacheDir_;
    }
    if (initFailure_) {
        throw std::runtime_error(initFailure_->toStdString());
    }
    const QString path = dataDirectory_.isEmpty()
                             ? QString()
                             : QDir(dataDirectory_).filePath(QLatin1String(folderName));
    if (path.isEmpty() || !private_files::makeFolder(path) || !QFileInfo(path).isDir()) {
        // The failed initialisation stays: every later use fails the same way.
        initFailure_ = QStringLiteral("cannot create the cache folder ") + path;
        throw std::runtime_error(initFailure_->toStdString());
    }
    cacheDir_ = path;
    if (!legacyCleanupStarted) {
        // Set before the work, so a clean-up that fails is not tried again in this process.
        // cacheDir_ is already known here, which lets the clean-up tell the current folder from
        // the legacy one.
        legacyCleanupStarted = true;
        deleteLegacyCacheDir(legacyDirectory_, cacheDir_);
    }
    return cacheDir_;
}

void CacheLocalDataSource::resetLegacyCleanupForTests() {
    legacyCleanupStarted = false;
}

QCoro::Task<CacheLocalDataSource::Target> CacheLocalDataSource::reserveTarget(QString key,
                                                                              QString extension) {
    const QString folder = ensureCacheDir();
    // The extension is appended as given and must bring its own dot: ".png" yields the 32 digits
    // plus ".png", and the partial file ends in ".png.part".
    const QString finalPath = QDir(folder).filePath(hashUrl(key) + extension);
    co_return Target{finalPath, finalPath + QLatin1String(partSuffix)};
}

QCoro::Task<CacheEntry> CacheLocalDataSource::commit(QString finalPath, QString partPath,
                                                     QString key) {
    // POSIX rename replaces an existing target atomically; QFile::rename would refuse it.
    if (std::rename(QFile::encodeName(partPath).constData(),
                    QFile::encodeName(finalPath).constData()) != 0) {
        throw std::runtime_error("cannot move the cached file into place: " +
                                 std::string(std::strerror(errno)));
    }
    // The recorded size is that of the file at its final place. The row is inserted last, so a
    // failed rename leaves no row for a file that is not there.
    const QFileInfo info(finalPath);
    if (!info.isFile()) {
        throw std::runtime_error("the cached file vanished");
    }
    const std::int64_t length = info.size();
    const QDateTime now = time_.now();
    auto inserting = dao_.insertRow(key, finalPath, length, now, now);
    const std::int64_t id = co_await std::move(inserting);
    devLogAs<CacheLocalDataSource>(QStringLiteral("cached %1 -> %2 (%3 bytes, id=%4)")
                                       .arg(key, finalPath)
                                       .arg(length)
                                       .arg(id));
    co_return CacheEntry{finalPath, now};
}

QCoro::Task<std::optional<CacheEntry>> CacheLocalDataSource::findOrHeal(QString key) {
    const LifetimeToken alive = lifetime_.token();
    auto finding = dao_.findByKey(key);
    const std::optional<CacheEntryRow> row = co_await std::move(finding);
    // A destroyed store answers like a miss, and its members must not be touched below this check.
    // `row` is a local copy and stays valid.
    if (!row || !alive) {
        co_return std::nullopt;
    }
    const QString folder = ensureCacheDir();
    const bool inside = liesStrictlyWithin(row->cacheValue, folder);
    // A folder at that path is no hit. The time returned is the last use before this lookup;
    // renewing it takes a call of touch.
    if (inside && QFileInfo(row->cacheValue).isFile()) {
        co_return CacheEntry{row->cacheValue, row->lastAccessed};
    }
    if (inside) {
        devLogAs<CacheLocalDataSource>(
            QStringLiteral("row exists but disk file missing — self-healing: ") + key);
    } else {
        devLogAs<CacheLocalDataSource>(
            QStringLiteral("row points outside the cache dir — evicting: ") + key);
        deleteDiskFile(row->cacheValue);
    }
    // The row goes in both cases, so a later commit of the key does not meet the unique
    // constraint.
    auto deleting = dao_.deleteById(row->id);
    co_await std::move(deleting);
    co_return std::nullopt;
}

QCoro::Task<void> CacheLocalDataSource::touch(QString key) {
    auto bumping = dao_.bumpLastAccessedByKey(key, time_.now());
    co_await std::move(bumping);
}

QCoro::Task<void> CacheLocalDataSource::evict(QString key) {
    const LifetimeToken alive = lifetime_.token();
    auto finding = dao_.findByKey(key);
    const std::optional<CacheEntryRow> row = co_await std::move(finding);
    if (!row || !alive) {
        co_return;
    }
    // File first, row second: if removing the row fails, findOrHeal later meets a row without a
    // file and removes it.
    deleteDiskFile(row->cacheValue);
    auto deleting = dao_.deleteById(row->id);
    co_await std::move(deleting);
}

void CacheLocalDataSource::deleteDiskFile(const QString& path) {
    QFile file(path);
    if (file.exists() && !file.remove()) {
        devLogAs<CacheLocalDataSource>(
            QStringLiteral("failed to delete disk file %1: %2").arg(path, file.errorString()));
    }
}

bool CacheLocalDataSource::deleteIfPresent(const QString& path) {
    const QFileInfo info(path);
    // exists() follows links, so a dangling link reports as absent and needs the second test.
    if (!info.exists() && !info.isSymLink()) {
        return false;
    }
    // A link to a folder is removed as a link and its target stays; a real folder goes only when
    // it is empty.
    const bool removed =
        info.isDir() && !info.isSymLink() ? QDir().rmdir(path) : QFile::remove(path);
    if (!removed) {
        if (!QFileInfo::exists(path)) {
            return false;
        }
        throw std::runtime_error("cannot delete " + path.toStdString());
    }
    return true;
}

QCoro::Task<QList<CacheEntryRecord>> CacheLocalDataSource::findOldest() {
    auto reading = dao_.findOldest();
    const QList<CacheEntryRow> rows = co_await std::move(reading);
    co_return recordsOf(rows);
}

QCoro::Task<QList<CacheEntryRecord>> CacheLocalDataSource::findStale(QDateTime cutOff) {
    auto reading = dao_.findStale(cutOff);
    const QList<CacheEntryRow> rows = co_await std::move(reading);
    co_return recordsOf(rows);
}

// Adds up the sizes recorded by commit without looking at the disk, so partial files are not
// counted.
QCoro::Task<std::int64_t> CacheLocalDataSource::totalBytes() {
    auto summing = dao_.totalSizeBytes();
    co_return co_await std::move(summing);
}

QCoro::Task<int> CacheLocalDataSource::deleteIfNotTouchedSince(std::int64_t id,
                                                               QDateTime lastAccessed) {
    auto deleting = dao_.deleteIfNotTouchedSince(id, lastAccessed);
    co_return co_await std::move(deleting);
}

QCoro::Task<int> CacheLocalDataSource::deleteIfStillStale(std::int64_t id, QDateTime cutOff) {
    auto deleting = dao_.deleteIfStillStale(id, cutOff);
    co_return co_await std::move(deleting);
}

QCoro::Task<QList<int>>
CacheLocalDataSource::deleteEachIfNotTouchedSince(QList<CacheEntryRecord> records) {
    QList<std::pair<std::int64_t, QDateTime>> rows;
    for (const CacheEntryRecord& record : records) {
        // Each row is tested against its own time as read earlier; the false below picks the
        // comparison that accepts an unchanged time.
        rows.append({record.id, record.lastAccessed});
    }
    auto deleting = dao_.deleteEachConditionally(std::move(rows), false);
    co_return co_await std::move(deleting);
}

QCoro::Task<QList<int>>
CacheLocalDataSource::deleteEachIfStillStale(QList<CacheEntryRecord> records, QDateTime cutOff) {
    QList<std::pair<std::int64_t, QDateTime>> rows;
    for (const CacheEntryRecord& record : records) {
        // All rows share one cut-off, and the record's own time is ignored. Only rows are deleted;
        // the files they name stay on disk.
        rows.append({record.id, cutOff});
    }
    auto deleting = dao_.deleteEachConditionally(std::move(rows), true);
    co_return co_await std::move(deleting);
}

// The rows are read before they are deleted because they hold the file paths. Partial downloads
// have no row and stay.
QCoro::Task<void> CacheLocalDataSource::clearAll() {
    const LifetimeToken alive = lifetime_.token();
    auto reading = dao_.findAll();
    const QList<CacheEntryRow> rows = co_await std::move(reading);
    if (!alive) {
        co_return;
    }
    for (const CacheEntryRow& row : rows) {
        deleteDiskFile(row.cacheValue);
    }
    auto deleting = dao_.deleteAll();
    co_await std::move(deleting);
    devLogAs<CacheLocalDataSource>(QStringLiteral("cleared %1 cached entries").arg(rows.size()));
}

QCoro::Task<void> CacheLocalDataSource::sweepOrphanPartFiles() {
    // Stands outside the try block, so a missing folder reaches the caller, while failures of the
    // sweep itself are only logged.
    const QString folder = ensureCacheDir();
    const QDateTime cutOff = time_.now().addSecs(-orphanPartAgeSeconds);
    int removed = 0;
    try {
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& entry : entries) {
            if (!entry.fileName().endsWith(QLatin1String(partSuffix))) {
                continue;
            }
            // At 12:00 the cut-off is 11:00: a file last written at 11:20 may belong to a running
            // download and stays, one from 11:00 or earlier goes.
            if (entry.lastModified() > cutOff) {
                continue;
            }
            if (QFile::remove(entry.filePath())) {
                ++removed;
            } else {
                devLogAs<CacheLocalDataSource>(
                    QStringLiteral("failed to remove orphan .part %1").arg(entry.filePath()));
            }
        }
    } catch (...) {
        devLogAs<CacheLocalDataSource>(QStringLiteral("orphan .part sweep failed: ") +
                                       exceptionText(std::current_exception()));
    }
    if (removed > 0) {
        devLogAs<CacheLocalDataSource>(
            QStringLiteral("removed %1 orphan .part file(s)").arg(removed));
    }
    co_return;
}

void CacheLocalDataSource::deleteLegacyCacheDir(const QString& legacyDirectory,
                                                const QString& currentDir) {
    if (legacyDirectory.isEmpty()) {
        return;
    }
    const QString legacy = QDir(legacyDirectory).filePath(QLatin1String(folderName));
    // The first test compares cleaned text, the second resolves links. If both named one folder,
    // the live cache files would match the pattern below and be deleted. A legacy folder that does
    // not exist has an empty canonical path, which differs from that of the existing current
    // folder.
    if (QDir::cleanPath(QFileInfo(legacy).absoluteFilePath()) ==
            QDir::cleanPath(QFileInfo(currentDir).absoluteFilePath()) ||
        QFileInfo(legacy).canonicalFilePath() == QFileInfo(currentDir).canonicalFilePath()) {
        return;
    }
    if (!QFileInfo(legacy).isDir()) {
        return;
    }
    // Accepts 32 lower-case digits alone or followed by ".jpg", ".part" or ".jpg.part". A name
    // ending in ".tar.gz" does not match and is left alone.
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{32}(\\.[^.]+)?(\\.part)?$"));
    int deleted = 0;
    try {
        const QFileInfoList entries =
            QDir(legacy).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& entry : entries) {
            // deleteIfPresent throws where deleteDiskFile would only log, so the first file that
            // cannot be deleted ends the loop and is reported below.
            if (pattern.match(entry.fileName()).hasMatch() && deleteIfPresent(entry.filePath())) {
                ++deleted;
            }
        }
        // Files with other names keep the folder. Removing a folder that is not empty would fail
        // and throw, hence the check.
        if (QDir(legacy)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty()) {
            deleteIfPresent(legacy);
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        devLogAs<CacheLocalDataSource>(QStringLiteral("failed to delete legacy cache dir: ") +
                                       exceptionText(error));
        ErrorReportService::captureException(error);
        return;
    }
    if (deleted > 0) {
        devLogAs<CacheLocalDataSource>(
            QStringLiteral("deleted %1 legacy cache file(s) from %2").arg(deleted).arg(legacy));
    }
}
