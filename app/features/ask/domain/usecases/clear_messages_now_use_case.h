/*
 * Clears a slug's messages by passing the repository a time range that ends at the moment of the
 * call.
 */
#pragma once

#include "features/ask/domain/repositories/cleanup_repository.h"
#include "framework/async/time_source.h"

#include <memory>

namespace ask {

// Clears everything from the start of 1970 (UTC) to now.
class ClearMessagesNowUseCase {
public:
    ClearMessagesNowUseCase(std::shared_ptr<CleanupRepository> repository, TimeSource& time)
        : repository_(std::move(repository)), time_(time) {}

    QCoro::Task<Result<bool>> call(QString slug) {
        // Zero milliseconds is 1970-01-01 00:00 UTC; messages dated earlier fall outside the
        // range.
        const QDateTime from = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        QCoro::Task<Result<bool>> request =
            repository_->clearMessagesByTime(from, slug, time_.now());
        co_return co_await request;
    }

private:
    std::shared_ptr<CleanupRepository> repository_;
    // Borrowed, so the clock must outlive this object.
    TimeSource& time_;
};

} // namespace ask
