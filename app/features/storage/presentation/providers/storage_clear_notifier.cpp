/*
 * Runs a clear of one module or of a whole member and publishes its progress as state. Both runs
 * take the same path: refuse if one is already clearing, publish the clearing phase, await the
 * repository, stop if the notifier has gone, then publish failure or success. Success first
 * invalidates the dashboard's loads, while failure leaves them as they are.
 */
#include "features/storage/presentation/providers/storage_clear_notifier.h"

#include "core/logging/dev_log.h"
#include "features/storage/domain/repositories/storage_management_repository.h"
#include "features/storage/presentation/providers/storage_management_providers.h"

#include "framework/state/ref.h"

StorageClearState StorageClearNotifier::build(Ref&) {
    return StorageClearState{};
}

StorageClearState StorageClearNotifier::reset() {
    setState(StorageClearState{});
    return state();
}

// `request` is taken by value, so it lives in the coroutine frame and can still be logged after
// the await.
QCoro::Task<void> StorageClearNotifier::clear(StorageClearRequest request, qint64 freedBytes) {
    if (state().phase == StorageClearPhase::clearing) {
        co_return;
    }
    // Set before the first suspension, so a second call made while the repository works meets the
    // check above and returns.
    setState(StorageClearState{StorageClearPhase::clearing, StorageClearScope::module, 0, {}});
    const LifetimeToken alive = guard();
    const std::shared_ptr<StorageManagementRepository> repository =
        ref().read(storageManagementRepositoryProvider);
    QCoro::Task<Result<void>> clearing = repository->clearData(request);
    const Result<void> result = co_await clearing;
    // The notifier may have gone while the call was pending; the token, taken before the await, is
    // tested before state() or ref() is touched again.
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<StorageClearNotifier>(QStringLiteral("clear failed: ") + failure->message);
        setState(StorageClearState{StorageClearPhase::failure, StorageClearScope::module, 0,
                                   failure->message});
        co_return;
    }
    devLogAs<StorageClearNotifier>(QStringLiteral("cleared member=%1 module=%2 freed=%3")
                                       .arg(request.memberId, storageModuleName(request.module))
                                       .arg(freedBytes));
    // Runs before the success state is set, so whoever reacts to success finds the loads already
    // invalidated.
    refreshDashboard();
    setState(
        StorageClearState{StorageClearPhase::success, StorageClearScope::module, freedBytes, {}});
}

QCoro::Task<void> StorageClearNotifier::clearMember(QString memberId) {
    if (state().phase == StorageClearPhase::clearing) {
        co_return;
    }
    setState(StorageClearState{StorageClearPhase::clearing, StorageClearScope::member, 0, {}});
    const LifetimeToken alive = guard();
    const std::shared_ptr<StorageManagementRepository> repository =
        ref().read(storageManagementRepositoryProvider);
    QCoro::Task<Result<qint64>> clearing = repository->clearMemberData(memberId);
    const Result<qint64> result = co_await clearing;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<StorageClearNotifier>(QStringLiteral("clear member failed: ") + failure->message);
        setState(StorageClearState{StorageClearPhase::failure, StorageClearScope::member, 0,
                                   failure->message});
        co_return;
    }
    // Reached only once a failure is ruled out. This figure comes from the repository, whereas
    // clear() passes on its caller's number.
    const qint64 freed = result.success()->data;
    devLogAs<StorageClearNotifier>(
        QStringLiteral("cleared member=%1 freed=%2").arg(memberId).arg(freed));
    refreshDashboard();
    setState(StorageClearState{StorageClearPhase::success, StorageClearScope::member, freed, {}});
}

void StorageClearNotifier::refreshDashboard() {
    Ref& r = ref();
    r.invalidate(storageOverviewProvider);
    r.invalidate(storageUsageReportProvider);
    r.invalidate(topStorageMembersProvider);
    // This family and the next are invalidated without a key, so the call is not narrowed to the
    // member just cleared.
    r.invalidate(moduleStorageProvider);
    r.invalidate(memberStorageDetailProvider);
}

const NotifierProvider<StorageClearNotifier> storageClearProvider({.name = "storageClear",
                                                                   .autoDispose = true});
