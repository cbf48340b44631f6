/*
 * Empties the file cache through the supplied operation and reports the outcome only in the log,
 * so a caller awaiting it cannot tell a failure from a success.
 */
#include "core/cleaners/file_cache_cleaner.h"

#include "core/logging/dev_log.h"

#include <exception>

namespace {
const QString kFileCacheCleanerLogName = QStringLiteral("FileCacheCleaner");
}

FileCacheCleaner::FileCacheCleaner(ClearCache clearCache) : clearCache_(std::move(clearCache)) {
}

QCoro::Task<void> FileCacheCleaner::clear() {
    if (!clearCache_) {
        devLog(QStringLiteral("store not available — nothing cleared"), kFileCacheCleanerLogName);
        co_return;
    }
    // Copied into the coroutine frame so that the closure outlives the wait.
    const ClearCache clearCache = clearCache_;
    std::optional<QString> failure;
    try {
        QCoro::Task<Result<>> clearing = clearCache();
        const Result<> result = co_await clearing;
        // Empty on success, so a returned error and a caught one end up in the same optional.
        failure = result.error();
    } catch (...) {
        // The use case answers with a Result; an escaped error is reported the same way.
        failure = describeCleanerError(std::current_exception());
    }
    if (failure) {
        devLog(QStringLiteral("clear failed: ") + *failure, kFileCacheCleanerLogName);
    } else {
        devLog(QStringLiteral("cleared"), kFileCacheCleanerLogName);
    }
}
