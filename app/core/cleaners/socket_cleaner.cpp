/*
 * Disposes of the socket service and waits for the end of it. A missing service or a failed
 * disposal is only logged, so the caller can carry on with its other clean-up.
 */
#include "core/cleaners/socket_cleaner.h"

#include "core/logging/dev_log.h"
#include "core/socket/reverb_service.h"

#include <exception>

namespace {
const QString kSocketCleanerLog = QStringLiteral("SocketCleaner");
}

SocketCleaner::SocketCleaner(std::shared_ptr<ReverbService> service)
    : service_(std::move(service)) {
}

QCoro::Task<void> SocketCleaner::clear() {
    // This shared pointer keeps the service alive across the co_await, even if the cleaner is
    // destroyed meanwhile.
    const std::shared_ptr<ReverbService> service = service_;
    if (!service) {
        devLog(QStringLiteral("no socket service — nothing to dispose"), kSocketCleanerLog);
        co_return;
    }
    std::exception_ptr failure;
    try {
        QCoro::Task<void> disposal = service->dispose();
        co_await disposal;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        devLog(QStringLiteral("reverb socket dispose failed (non-critical): ") +
                   describeCleanerError(failure),
               kSocketCleanerLog);
        co_return;
    }
    devLog(QStringLiteral("reverb socket disposed"), kSocketCleanerLog);
}
