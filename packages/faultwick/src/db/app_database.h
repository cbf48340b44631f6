#pragma once

#include "framework/sqlite/sqlite_worker.h"

#include <QString>

#include <optional>
#include <utility>

namespace faultwick {

// The error-reporting library's own SQLite database "faultwick.sqlite" (not the
// application's database of the same class name). One connection on a worker
// thread of its own, opened at the first statement: opening creates the support
// folder, removes the legacy file from the documents folder, then creates the
// schema (version 7, 14 tables, 20 indexes) or upgrades an older file step by
// step (wiping and recreating it when a step fails), switches on foreign keys and
// WAL, wipes the store when the application version changed, and refreshes the
// session id. A file that is not a database at all is deleted and recreated.
// Logs to "faultwick.db".
//
// Statements go through run() and transaction(); inside a job use the table
// classes of db/tables (ReportEventsTable::insert(db, ...), ...) or SQLiteCpp
// directly, always with bound parameters. When the opening fails, the statements
// that were waiting for it fail with its error and the next statement tries again.
class AppDatabase {
public:
    static constexpr int schemaVersion = 7;
    static constexpr const char* fileName = "faultwick.sqlite";

    struct Location {
        // Private folder of the application, where the file lives.
        QString supportDir;
        // Where earlier builds kept the file; a "faultwick.sqlite" there is deleted
        // at the first open. Empty skips the removal (and logs its failure).
        QString documentsDir;

        // QStandardPaths' AppDataLocation and DocumentsLocation.
        static Location platform();
    };

    // `currentAppVersion` is absent when it could not be resolved: the store then
    // neither records a version nor resets on a change.
    explicit AppDatabase(std::optional<QString> currentAppVersion,
                         Location location = Location::platform());
    // Finishes the queued statements and closes the connection.
    ~AppDatabase();
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;

    const std::optional<QString>& currentAppVersion() const { return currentAppVersion_; }
    const Location& location() const { return location_; }
    QString filePath() const;

    // Runs `job(SQLite::Database&)` on the database thread, opening the file first
    // when needed; the awaiting coroutine resumes on the UI thread with the job's
    // result or its exception. Jobs run one at a time in call order.
    template <class F> auto run(F job) { return worker_.run(std::move(job)); }
    // As run(), inside a transaction that an exception rolls back.
    template <class F> auto transaction(F job) { return worker_.runInTransaction(std::move(job)); }

    // As the destructor; later statements fail with SqliteWorkerClosedError.
    void close() { worker_.close(); }

private:
    std::optional<QString> currentAppVersion_;
    Location location_;
    SqliteWorker worker_;
};

} // namespace faultwick
