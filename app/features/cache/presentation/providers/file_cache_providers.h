/*
 * Declares the providers through which other code reaches the file cache, and the exception that a
 * failed lookup raises.
 */
#pragma once

#include "features/cache/presentation/providers/cached_file_notifier.h"
#include "features/cache/presentation/providers/file_cache_boot_notifier.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"

#include <QString>

#include <memory>
#include <stdexcept>

// Forward declarations are enough for the shared_ptr types below; code that calls into one of
// these classes includes its header itself.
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
    // The text is kept twice: as UTF-8 in the base class for what(), and as a QString so that
    // message() needs no conversion back.
    explicit FileCacheLookupException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A const object at namespace scope has internal linkage unless declared extern. Seeing these
// declarations first gives the definitions in the source file external linkage, so every user
// refers to the same provider object.
extern const Provider<std::shared_ptr<CacheLocalDataSource>> cacheLocalDataSourceProvider;
// The cache's own client: 60 s time-outs, redirects followed, no interceptors, so no
// token, key or device id leaves with a cache download.
extern const Provider<std::shared_ptr<HttpClient>> fileCacheClientProvider;
extern const Provider<std::shared_ptr<FileCacheRemoteDataSource>> fileCacheRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<CacheDeletionWorker>> cacheDeletionWorkerProvider;
// Typed as the interface, so users do not depend on FileCacheRepositoryImpl.
extern const Provider<std::shared_ptr<FileCacheRepository>> fileCacheRepositoryProvider;
extern const Provider<std::shared_ptr<GetCachedFileUseCase>> getCachedFileUseCaseProvider;
extern const Provider<std::shared_ptr<EnforceSizeCapUseCase>> enforceSizeCapUseCaseProvider;
extern const Provider<std::shared_ptr<SweepStaleFilesUseCase>> sweepStaleFilesUseCaseProvider;
extern const Provider<std::shared_ptr<ClearCacheUseCase>> clearCacheUseCaseProvider;

// Takes the remote address as its argument and yields the local path.
extern const AsyncNotifierProviderFamily<CachedFileNotifier, QString> cachedFileProvider;

// A completed run does not tell whether a step failed; that shows only in the log.
extern const AsyncNotifierProvider<FileCacheBootNotifier> fileCacheBootProvider;
