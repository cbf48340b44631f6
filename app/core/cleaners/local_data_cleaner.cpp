/*
 * Runs a list of cleaners so that a failure in one does not keep the later ones from running.
 */
#include "core/cleaners/local_data_cleaner.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"

#include <exception>

QString describeCleanerError(std::exception_ptr error) {
    return exceptionText(error);
}

QCoro::Task<void> runCleanersInOrder(LocalDataCleanerList cleaners, QString logName) {
    // The list was taken by value: this copy keeps the cleaners alive across the waits, even if
    // the provider that built them is disposed.
    for (const std::shared_ptr<LocalDataCleaner>& cleaner : cleaners) {
        std::exception_ptr failure;
        try {
            QCoro::Task<void> clearing = cleaner->clear();
            co_await clearing;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            devLog(QStringLiteral("cleaner \"") + cleaner->name() +
                       QStringLiteral("\" threw (continuing): ") + describeCleanerError(failure),
                   logName);
        }
    }
}
