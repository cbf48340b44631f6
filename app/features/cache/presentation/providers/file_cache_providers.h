#pragma once

#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"

#include <QString>

#include <memory>
#include <stdexcept>

class CacheDeletionWorker;
class CacheLocalDataSource;
class ClearCacheUseCase;
class EnforceSizeCapUseCase;
class FileCacheRemoteDataSource;
class FileCacheRepository;
class GetCachedFileUseCase;
class HttpClient;
class SweepStaleFilesUseCase;

// A failed file-cache lookup seen through cachedFileProvider; `what()` is the message.
class FileCacheLookupException : public std::runtime_error {
public:
    explicit FileCacheLookupException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

extern const Provider<std::shared_ptr<CacheLocalDataSource>> cacheLocalDataSourceProvider;
// The cache's own client: 60 s time-outs, redirects followed, no interceptors, so no
// token, key or device id leaves with a cache download.
extern const Provider<std::shared_ptr<HttpClient>> fileCacheClientProvider;
extern const Provider<std::shared_ptr<FileCacheRemoteDataSource>> fileCacheRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<CacheDeletionWorker>> cacheDeletionWorkerProvider;
extern const Provider<std::shared_ptr<FileCacheRepository>> fileCacheRepositoryProvider;
extern const Provider<std::shared_ptr<GetCachedFileUseCase>> getCachedFileUseCaseProvider;
extern const Provider<std::shared_ptr<EnforceSizeCapUseCase>> enforceSizeCapUseCaseProvider;
extern const Provider<std::shared_ptr<SweepStaleFilesUseCase>> sweepStaleFilesUseCaseProvider;
extern const Provider<std::shared_ptr<ClearCacheUseCase>> clearCacheUseCaseProvider;

// The local file (its path) of one remote address; fails with FileCacheLookupException.
class CachedFileNotifier : public AsyncNotifier<QString> {
public:
    explicit CachedFileNotifier(QString url) : url_(std::move(url)) {}

protected:
    QCoro::Task<QString> build(Ref& ref) override;

private:
    QString url_;
};
extern const AsyncNotifierProviderFamily<CachedFileNotifier, QString> cachedFileProvider;

// The start-up run: orphan ".part" sweep, stale drain, cap enforcement, one after
// another; every failure is logged and the next step runs. Once per container.
class FileCacheBootNotifier : public AsyncNotifier<bool> {
protected:
    QCoro::Task<bool> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<FileCacheBootNotifier> fileCacheBootProvider;
