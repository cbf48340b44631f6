#pragma once

#include "features/cache/domain/repositories/file_cache_repository.h"

#include <QHash>

#include <memory>

class CacheDeletionWorker;
class CacheLocalDataSource;
class FileCacheRemoteDataSource;
class TimeSource;
class CacheLookupFlight;

// The lookup path of the file cache: one lookup per canonical key at a time (joined by
// every caller of the same key), a hit touches the row, an entry idle 90 days or more is
// fetched again, a miss downloads to ".part", commits and starts the cap enforcement.
class FileCacheRepositoryImpl : public FileCacheRepository,
                                public std::enable_shared_from_this<FileCacheRepositoryImpl> {
public:
    static constexpr char logName[] = "Cache";
    FileCacheRepositoryImpl(std::shared_ptr<CacheLocalDataSource> local,
                            std::shared_ptr<FileCacheRemoteDataSource> remote,
                            std::shared_ptr<CacheDeletionWorker> worker, TimeSource& time);
    ~FileCacheRepositoryImpl() override;

    QCoro::Task<Result<QString>> getFile(QString url) override;
    QCoro::Task<Result<>> enforceSizeCap() override;
    QCoro::Task<Result<>> sweepStale() override;
    QCoro::Task<Result<>> clearAll() override;

    int inFlightCount() const { return int(inFlight_.size()); }

private:
    QCoro::Task<QString> resolve(QString key, QString url);

    std::shared_ptr<CacheLocalDataSource> local_;
    std::shared_ptr<FileCacheRemoteDataSource> remote_;
    std::shared_ptr<CacheDeletionWorker> worker_;
    TimeSource& time_;
    QHash<QString, std::shared_ptr<CacheLookupFlight>> inFlight_;
};
