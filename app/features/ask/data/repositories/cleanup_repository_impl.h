/*
 * Forwards message clearing and retention changes to the remote source and returns its answer as
 * it comes. Nothing is checked or changed on the way.
 */
#pragma once

#include "features/ask/data/datasources/cleanup_remote_data_source.h"
#include "features/ask/domain/repositories/cleanup_repository.h"

#include <memory>

namespace ask {

class CleanupRepositoryImpl : public CleanupRepository {
public:
    explicit CleanupRepositoryImpl(std::shared_ptr<CleanupRemoteDataSource> remote)
        : remote_(std::move(remote)) {}

    // The slug sits between the two times, so keep the order when calling; swapped times would
    // still compile.
    QCoro::Task<Result<bool>> clearMessagesByTime(QDateTime from, QString slug,
                                                  QDateTime to) override {
        QCoro::Task<Result<bool>> request = remote_->clearMessagesByTime(from, slug, to);
        co_return co_await request;
    }
    QCoro::Task<Result<bool>> setRetention(int retentionDays, QString slug) override {
        QCoro::Task<Result<bool>> request = remote_->setRetention(retentionDays, slug);
        co_return co_await request;
    }

private:
    // Dereferenced without a check, so it has to be set.
    std::shared_ptr<CleanupRemoteDataSource> remote_;
};

} // namespace ask
