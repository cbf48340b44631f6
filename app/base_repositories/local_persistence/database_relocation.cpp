/*
 * Chooses the folder the database is opened from and moves a database there from the legacy folder
 * when needed. The files are copied under temporary names, the source is checked for changes, and
 * the copies are renamed with the main file last. The main file under its final name is therefore
 * the sign of a finished move. The legacy files are deleted only after that, and a failed move
 * falls back to the legacy folder.
 */
#include "base_repositories/local_persistence/database_relocation.h"

#include "core/logging/exception_text.h"

#include "core/logging/dev_log.h"
#include "core/services/error_report_service.h"
#include "shared/data_directories.h"

#include "framework/sqlite/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace database_relocation_detail {

namespace {

const QString logNameDatabaseRelocation = QStringLiteral("DatabaseRelocation");

// The log's sinks live on the UI thread.
void onUiThread(std::function<void()> work) {
    // Without an application object, or on its thread already, the work runs at once. From another
    // thread, such as the database thread, it is queued and the caller does not wait for it.
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void log(const QString& message) {
    onUiThread([message] { devLog(message, logNameDatabaseRelocation); });
}

void logFailure(const QString& message, std::exception_ptr error) {
    log(message);
    log(QStringLiteral("  error: ") + exceptionText(error));
}

// The suffix goes after the full file name, as SQLite does for its side files: "-wal" names the
// write-ahead log beside the database.
QString fileIn(const QString& directory, const QString& suffix = {}) {
    return QDir(directory).filePath(QLatin1String(databaseFileName) + suffix);
}

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

// A missing file counts as done; only a file that exists and cannot be deleted throws.
void removeIfExists(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return;
    }
    QFile file(path);
    if (!file.remove()) {
        fail(QStringLiteral("cannot delete %1: %2").arg(path, file.errorString()));
    }
}

// QFile::copy does not overwrite, so an existing target is an error here. copyDatabase() clears
// old leftovers first for that reason.
void copyFile(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.copy(to)) {
        fail(QStringLiteral("cannot copy %1 to %2: %3").arg(from, to, source.errorString()));
    }
}

// QFile::rename also refuses an existing target, so a database already in place is not replaced.
void renameFile(const QString& from, const QString& to) {
    QFile file(from);
    if (!file.rename(to)) {
        fail(QStringLiteral("cannot rename %1 to %2: %3").arg(from, to, file.errorString()));
    }
}

// Makes the path absolute and removes "." and ".." parts, so "/a/b/../c" and "/a/c" compare equal.
// Symbolic links are not resolved.
QString samePathKey(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

// An empty folder name is turned into an exception, since a relative path built from it would
// point into the working directory.
Environment platformEnvironment() {
    Environment environment;
    environment.currentDirectory = [] {
        const QString directory = appDataDirectory();
        if (directory.isEmpty()) {
            throw std::runtime_error("Unable to get application support directory");
        }
        return directory;
    };
    environment.legacyDirectory = []() -> std::optional<QString> {
        const QString directory = legacyAppDataDirectory();
        if (directory.isEmpty()) {
            throw std::runtime_error("Unable to get application documents directory");
        }
        return directory;
    };
    environment.report = [](std::exception_ptr error) {
        onUiThread([error] { ErrorReportService::captureException(error); });
    };
    return environment;
}

// The two folder lookups are outside the try block, so their errors reach the caller. An error
// during the move is logged, reported and answered with the legacy folder.
QString resolveDatabaseDirectory(const Environment& environment) {
    const QString current = environment.currentDirectory();
    const std::optional<QString> legacy = environment.legacyDirectory();
    if (!legacy || samePathKey(*legacy) == samePathKey(current)) {
        return current;
    }
    try {
        // A main file in the current folder wins, even if a legacy one also exists, so a finished
        // move is not repeated over newer data.
        if (QFileInfo::exists(fileIn(current))) {
            return current;
        }
        if (!QFileInfo::exists(fileIn(*legacy))) {
            return current;
        }
        copyDatabase(*legacy, current, environment.afterCopy);
    } catch (...) {
        const auto error = std::current_exception();
        logFailure(QStringLiteral("relocation failed — opening legacy database at ") + *legacy,
                   error);
        if (environment.report) {
            environment.report(error);
        }
        // Clears what the failed copy left, including a log that was already renamed. A failure to
        // clean up is only logged, because the legacy database can still be used.
        try {
            deleteCopyLeftovers(current);
        } catch (...) {
            log(QStringLiteral("failed to clear copy leftovers in ") + current);
        }
        return *legacy;
    }
    log(QStringLiteral("database moved to ") + current);
    // Deletion problems are handled inside this call and do not change the answer: the copy is
    // complete by now.
    deleteLegacyDatabase(*legacy, environment.report);
    return current;
}

// Throws on any failure and leaves the source untouched. The caller must have checked that the
// target holds no main file, since the cleanup below deletes a "-wal" found there.
void copyDatabase(const QString& sourceDirectory, const QString& targetDirectory,
                  const std::function<void()>& afterCopy) {
    if (!private_files::makeFolder(targetDirectory)) {
        fail(QStringLiteral("cannot create %1").arg(targetDirectory));
    }
    deleteCopyLeftovers(targetDirectory);
    const QStringList sources{fileIn(sourceDirectory),
                              fileIn(sourceDirectory, QStringLiteral("-wal"))};
    // Taken before the first byte is copied, so a write at any time during the copy can show up as
    // a difference in size or modification time.
    const QString before = fileStamp(sources);

    const QString mainCopy = fileIn(targetDirectory, QStringLiteral(".relocating"));
    const QString walCopy = fileIn(targetDirectory, QStringLiteral("-wal.relocating"));
    copyFile(sources[0], mainCopy);
    const bool hasWal = QFileInfo::exists(sources[1]);
    if (hasWal) {
        copyFile(sources[1], walCopy);
    }
    if (afterCopy) {
        afterCopy();
    }
    // The main file and the log are copied one after the other, so a write in between could pair
    // files of different states. A log that appears or vanishes changes the stamp as well.
    if (fileStamp(sources) != before) {
        fail(QStringLiteral("legacy database changed during copy — another app instance is "
                            "writing to ") +
             sourceDirectory);
    }
    // The log first: a main file without its WAL would open without the WAL's commits.
    if (hasWal) {
        renameFile(walCopy, fileIn(targetDirectory, QStringLiteral("-wal")));
    }
    // This rename completes the move. If it fails, no main file exists under the final name, and
    // the next start can try again.
    renameFile(mainCopy, fileIn(targetDirectory));
}

// One part per file, size and modification time in microseconds: a 4096-byte main file without a
// log might give "4096:1700000000000000|missing". The error_code overloads keep a missing file
// from throwing, as the log is often absent.
QString fileStamp(const QStringList& files) {
    QStringList parts;
    for (const QString& file : files) {
        std::error_code error;
        const std::filesystem::path path = file.toStdString();
        const auto size = std::filesystem::file_size(path, error);
        if (error) {
            parts.append(QStringLiteral("missing"));
            continue;
        }
        const auto modified = std::filesystem::last_write_time(path, error);
        if (error) {
            parts.append(QStringLiteral("missing"));
            continue;
        }
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::file_clock::to_sys(modified).time_since_epoch())
                                .count();
        parts.append(QStringLiteral("%1:%2").arg(size).arg(micros));
    }
    return parts.join(QLatin1Char('|'));
}

// Must not run on a folder whose database is in use: "-wal" and "-shm" are also the names of a
// live database's side files. Both callers get here only while the main file is not in place.
void deleteCopyLeftovers(const QString& directory) {
    for (const char* suffix : {"-wal", "-shm", ".relocating", "-wal.relocating"}) {
        removeIfExists(fileIn(directory, QLatin1String(suffix)));
    }
}

// The main file goes last, and the first failure ends the loop. If "-wal" cannot be deleted, the
// main file therefore stays beside it. The error is logged and reported but does not propagate.
void deleteLegacyDatabase(const QString& directory,
                          const std::function<void(std::exception_ptr)>& report) {
    for (const char* suffix : {"-wal", "-shm", ""}) {
        const QString path = fileIn(directory, QLatin1String(suffix));
        try {
            removeIfExists(path);
        } catch (...) {
            const auto error = std::current_exception();
            logFailure(QStringLiteral("failed to delete legacy ") + path, error);
            if (report) {
                report(error);
            }
            return;
        }
    }
}

} // namespace database_relocation_detail

// Runs the move with the platform's folders and reporting. No afterCopy hook is set here, so
// copyDatabase() skips that call.
QString resolveDatabaseDirectory() {
    return database_relocation_detail::resolveDatabaseDirectory(
        database_relocation_detail::platformEnvironment());
}
