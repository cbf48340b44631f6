/*
 * Runs one stored operation and logs the outcome, or logs that there was no store; an exception
 * from the operation passes to the caller.
 */
#include "core/cleaners/operation_cleaner.h"

#include "core/logging/dev_log.h"

OperationCleaner::OperationCleaner(QString name, QString logName, StoreClearOperation operation)
    : name_(std::move(name)), logName_(std::move(logName)), operation_(std::move(operation)) {
}

QCoro::Task<void> OperationCleaner::clear() {
    const QString logName = logName_;
    if (!operation_) {
        devLog(QStringLiteral("store not available — nothing cleared"), logName);
        co_return;
    }
    // The local copy keeps the callable and its captures alive until the wait ends.
    const StoreClearOperation operation = operation_;
    QCoro::Task<void> clearing = operation();
    co_await clearing;
    devLog(QStringLiteral("cleared"), logName);
}
