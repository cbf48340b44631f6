/*
 * Wires the file cache together and holds the bodies of its two notifiers. The data sources, the
 * worker and the client feed the repository, the use cases sit on top of it, and each factory gets
 * its parts through ref.watch. CachedFileNotifier and the image cache both look files up through
 * getCachedFileUseCaseProvider. The boot notifier runs the maintenance steps in a fixed order and
 * carries on after a failure.
 */
#include "features/cache/presentation/providers/file_cache_providers.h"

#include "base_repositories/api/http_client.h"
#include "base_repositories/local_persistence/app_database.h"
#include "common_widget/images/image_cache_provider.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/cache/data/datasources/cache_local_data_source.h"
#include "features/cache/data/datasources/file_cache_remote_data_source.h"
#include "features/cache/data/repositories/file_cache_repository_impl.h"
#include "features/cache/data/services/cache_deletion_worker.h"
#include "features/cache/domain/usecases/file_cache_use_cases.h"
#include "features/cache/presentation/providers/file_cache_image_cache.h"
#include "framework/state/ref.h"
#include "shared/data_directories.h"

const Provider<std::shared_ptr<CacheLocalDataSource>> cacheLocalDataSourceProvider(
    [](Ref& ref) {
        // The database lives for the process, so its access object does too.
        std::shared_ptr<AppDatabase> database = ref.watch(appDatabaseProvider);
        // The worker and the repository take their clock from ref.timeSource() as well, so all
        // three follow the same time source.
        return std::make_shared<CacheLocalDataSource>(database->cacheEntriesDao(), ref.timeSource(),
                                                      appDataDirectory(), legacyAppDataDirectory());
    },
    {.name = "cacheLocalDataSource"});

const Provider<std::shared_ptr<HttpClient>> fileCacheClientProvider(
    [](Ref& ref) {
        // Only the two time-outs are set here; the other settings keep their defaults. Both come
        // from one constant of the data source, so changing it moves the connect and receive
        // limits together.
        HttpClient::Settings settings;
        settings.connectTimeoutMs = FileCacheRemoteDataSource::timeoutMs;
        settings.receiveTimeoutMs = FileCacheRemoteDataSource::timeoutMs;
        return std::make_shared<HttpClient>(settings, ref.timeSource());
    },
    {.name = "fileCacheClient"});

const Provider<std::shared_ptr<FileCacheRemoteDataSource>> fileCacheRemoteDataSourceProvider(
    [](Ref& ref) {
        // Has to be the cache's own client: one with interceptors could attach the app's
        // credentials to a download.
        return std::make_shared<FileCacheRemoteDataSource>(ref.watch(fileCacheClientProvider));
    },
    {.name = "fileCacheRemoteDataSource"});

const Provider<std::shared_ptr<CacheDeletionWorker>> cacheDeletionWorkerProvider(
    [](Ref& ref) {
        // The repository uses the worker it gets from here both after a download and for the
        // maintenance calls, so these join one another's loops.
        return std::make_shared<CacheDeletionWorker>(ref.watch(cacheLocalDataSourceProvider),
                                                     ref.timeSource());
    },
    {.name = "cacheDeletionWorker"});

const Provider<std::shared_ptr<FileCacheRepository>> fileCacheRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<FileCacheRepository> {
        // Must be created as a shared_ptr because getFile calls shared_from_this. The lambda names
        // its return type since make_shared yields the implementation type and the provider holds
        // the interface.
        return std::make_shared<FileCacheRepositoryImpl>(
            ref.watch(cacheLocalDataSourceProvider), ref.watch(fileCacheRemoteDataSourceProvider),
            ref.watch(cacheDeletionWorkerProvider), ref.timeSource());
    },
    {.name = "fileCacheRepository"});

const Provider<std::shared_ptr<GetCachedFileUseCase>> getCachedFileUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<GetCachedFileUseCase>(ref.watch(fileCacheRepositoryProvider));
    },
    {.name = "getCachedFileUseCase"});

const Provider<std::shared_ptr<EnforceSizeCapUseCase>> enforceSizeCapUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<EnforceSizeCapUseCase>(ref.watch(fileCacheRepositoryProvider));
    },
    {.name = "enforceSizeCapUseCase"});

const Provider<std::shared_ptr<SweepStaleFilesUseCase>> sweepStaleFilesUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<SweepStaleFilesUseCase>(ref.watch(fileCacheRepositoryProvider));
    },
    {.name = "sweepStaleFilesUseCase"});

const Provider<std::shared_ptr<ClearCacheUseCase>> clearCacheUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<ClearCacheUseCase>(ref.watch(fileCacheRepositoryProvider));
    },
    {.name = "clearCacheUseCase"});

// Unpacks the Result: a path is returned, a Failure is thrown with its message. A
// CacheUrlFormatError leaves the await as it is and is not wrapped.
QCoro::Task<QString> CachedFileNotifier::build(Ref& ref) {
    std::shared_ptr<GetCachedFileUseCase> useCase = ref.watch(getCachedFileUseCaseProvider);
    // The address is copied into the call and the use case is held locally, so nothing of the
    // notifier is used after the await.
    auto lookup = useCase->call(url_);
    const Result<QString> result = co_await std::move(lookup);
    if (const auto* failure = result.failure()) {
        throw FileCacheLookupException(failure->message);
    }
    co_return *result.data();
}

// The argument is the address as given, not the canonical key. Two signed links to one file
// therefore have separate notifiers, which still meet under one key in the repository.
const AsyncNotifierProviderFamily<CachedFileNotifier, QString>
    cachedFileProvider({.name = "cachedFile", .autoDispose = true});

QCoro::Task<bool> FileCacheBootNotifier::build(Ref& ref) {
    // All three objects are fetched before the first await, so ref is not used after a suspension.
    std::shared_ptr<CacheLocalDataSource> local = ref.read(cacheLocalDataSourceProvider);
    std::shared_ptr<SweepStaleFilesUseCase> sweep = ref.read(sweepStaleFilesUseCaseProvider);
    std::shared_ptr<EnforceSizeCapUseCase> cap = ref.read(enforceSizeCapUseCaseProvider);
    try {
        // This step calls the data source directly and reports by exception, hence its own try
        // block; the next two report through a Result.
        auto sweeping = local->sweepOrphanPartFiles();
        co_await std::move(sweeping);
    } catch (...) {
        devLogAs<FileCacheBootNotifier>(QStringLiteral("orphan .part sweep failed: ") +
                                        exceptionText(std::current_exception()));
    }
    // Drained before the cap is enforced, because stale files then no longer count towards the
    // total. With 600,000,000 bytes of which 100,000,000 are stale, 500,000,000 remain, which is
    // under the cap of 524,288,000, so no recently used file has to go.
    auto draining = sweep->call();
    const Result<> drained = co_await std::move(draining);
    if (drained.isFailure()) {
        devLogAs<FileCacheBootNotifier>(QStringLiteral("boot sweep failed: ") + *drained.error());
    }
    auto capping = cap->call();
    const Result<> capped = co_await std::move(capping);
    if (capped.isFailure()) {
        devLogAs<FileCacheBootNotifier>(QStringLiteral("boot cap enforce failed: ") +
                                        *capped.error());
    }
    // Returned whatever failed above: it says that the steps were tried, not that they succeeded.
    co_return true;
}

const AsyncNotifierProvider<FileCacheBootNotifier> fileCacheBootProvider({.name = "fileCacheBoot"});

// The cached pictures and avatars of the common widgets load through the file cache.
const Provider<std::shared_ptr<ImageCache>> imageCacheProvider(
    [](Ref& ref) -> std::shared_ptr<ImageCache> {
        // Uses the same use-case provider as cachedFileProvider, so pictures and direct lookups
        // take the same path through the repository.
        return std::make_shared<FileCacheImageCache>(ref.watch(getCachedFileUseCaseProvider));
    },
    {.name = "imageCache"});
