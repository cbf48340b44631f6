/*
 * Runs one VACUUM statement through the supplied function and turns each outcome, a missing
 * database or a thrown error included, into a log line.
 */
#include "core/cleaners/database_vacuum_cleaner.h"

#include "core/logging/dev_log.h"

#include <exception>

namespace {
const QString kDatabaseVacuumCleanerLogName = QStringLiteral("DatabaseVacuumCleaner");
}

DatabaseVacuumCleaner::DatabaseVacuumCleaner(Execute execute) : execute_(std::move(execute)) {
}

QCoro::Task<void> DatabaseVacuumCleaner::clear() {
    if (!execute_) {
        devLog(QStringLiteral("no application database — nothing to vacuum"),
               kDatabaseVacuumCleanerLogName);
        co_return;
    }
    // The local copy lives in the coroutine frame, so the function and what it captures last
    // through the wait even if this cleaner is destroyed.
    const Execute execute = execute_;
    std::exception_ptr failure;
    try {
        QCoro::Task<void> vacuum = execute(QStringLiteral("VACUUM;"));
        co_await vacuum;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        devLog(QStringLiteral("vacuum failed: ") + describeCleanerError(failure),
               kDatabaseVacuumCleanerLogName);
        co_return;
    }
    devLog(QStringLiteral("vacuumed"), kDatabaseVacuumCleanerLogName);
}
