#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

// Which directory's "app_database.sqlite" the application database opens: the
// application-support directory, after moving a database that earlier versions kept
// in the documents directory there once; the documents directory when that move
// failed (it is tried again at the next start). Throws only when either directory
// cannot be determined. Blocking file work: the database thread runs it before the
// file opens. Logs under "DatabaseRelocation"; failures are reported to the error
// reporter on the UI thread, without waiting.
QString resolveDatabaseDirectory();

// The steps of the relocation, for tests.
namespace database_relocation_detail {

inline constexpr const char* databaseFileName = "app_database.sqlite";

struct Environment {
    // The application-support directory; throws when it cannot be determined.
    std::function<QString()> currentDirectory;
    // Where earlier versions kept the database (none: nothing to move); throws when
    // it cannot be determined.
    std::function<std::optional<QString>()> legacyDirectory;
    // Hands a failure to the error reporter without waiting for it.
    std::function<void(std::exception_ptr)> report;
    // Runs between the copy and the second stamp of the source.
    std::function<void()> afterCopy;
};

// appDataDirectory() / legacyAppDataDirectory() and ErrorReportService.
Environment platformEnvironment();

QString resolveDatabaseDirectory(const Environment& environment);

// Copies the main file and its WAL under temporary names, verifies the source did
// not change meanwhile, then renames the WAL and then the main file into place.
void copyDatabase(const QString& sourceDirectory, const QString& targetDirectory,
                  const std::function<void()>& afterCopy = {});

// "<size>:<mtime in microseconds>" of each file, joined by "|"; a missing file has
// a stamp of its own.
QString fileStamp(const QStringList& files);

// Removes "-wal", "-shm", ".relocating" and "-wal.relocating" beside the database
// file (never the file itself); the first error stops and propagates.
void deleteCopyLeftovers(const QString& directory);

// Removes "-wal", "-shm" and the main file; the first error is logged and reported
// and the remaining files stay.
void deleteLegacyDatabase(const QString& directory,
                          const std::function<void(std::exception_ptr)>& report);

} // namespace database_relocation_detail
