/*
 * Forwards each use case to one FileCacheRepository method and returns its Result unchanged, so
 * callers depend on the interface alone.
 */
#pragma once

#include "features/cache/domain/repositories/file_cache_repository.h"

#include <memory>

// The thin use cases over the file cache.
class GetCachedFileUseCase {
public:
    explicit GetCachedFileUseCase(std::shared_ptr<FileCacheRepository> repository)
        : repository_(std::move(repository)) {}
    QCoro::Task<Result<QString>> call(QString url) const {
        // Copied into the coroutine frame before the await, so the repository stays alive until
        // the lookup ends even if the use case is destroyed meanwhile.
        const std::shared_ptr<FileCacheRepository> repository = repository_;
        // A CacheUrlFormatError passes through as an exception, so testing the Result alone does
        // not cover an address that does not parse.
        co_return co_await repository->getFile(std::move(url));
    }

private:
    std::shared_ptr<FileCacheRepository> repository_;
};

class EnforceSizeCapUseCase {
public:
    explicit EnforceSizeCapUseCase(std::shared_ptr<FileCacheRepository> repository)
        : repository_(std::move(repository)) {}
    QCoro::Task<Result<>> call() const {
        // Held for the same reason as in GetCachedFileUseCase; pruning pauses between batches,
        // which leaves time for the use case to go away.
        const std::shared_ptr<FileCacheRepository> repository = repository_;
        co_return co_await repository->enforceSizeCap();
    }

private:
    std::shared_ptr<FileCacheRepository> repository_;
};

class SweepStaleFilesUseCase {
public:
    explicit SweepStaleFilesUseCase(std::shared_ptr<FileCacheRepository> repository)
        : repository_(std::move(repository)) {}
    QCoro::Task<Result<>> call() const {
        const std::shared_ptr<FileCacheRepository> repository = repository_;
        co_return co_await repository->sweepStale();
    }

private:
    std::shared_ptr<FileCacheRepository> repository_;
};

class ClearCacheUseCase {
public:
    explicit ClearCacheUseCase(std::shared_ptr<FileCacheRepository> repository)
        : repository_(std::move(repository)) {}
    QCoro::Task<Result<>> call() const {
        // Keeps the repository alive until the clearing has ended.
        const std::shared_ptr<FileCacheRepository> repository = repository_;
        co_return co_await repository->clearAll();
    }

private:
    std::shared_ptr<FileCacheRepository> repository_;
};
