/*
 * Wires the storage feature's state: the data source feeds the repository, and the load notifiers
 * call the repository and turn its failures into exceptions. The dashboard filter is split into
 * two derived providers, one for the report's range and one for the member list's query, and the
 * matching loads watch those instead of the whole filter. The module selection is independent of
 * the filter and changes through its own notifier. Setters compare with the current state first
 * where a repeated value would otherwise publish a needless change.
 */
#include "features/storage/presentation/providers/storage_management_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/storage/data/datasources/storage_management_remote_datasource.h"
#include "features/storage/data/repositories/storage_management_repository_impl.h"
#include "shared/env.h"

#include "framework/state/ref.h"

namespace {

// The data of a load, or the provider's error.
template <class T> T storageLoaded(const Result<T>& result) {
    // The failure check has to come first, because success() is dereferenced below without a test
    // of its own. Thrown inside a build coroutine, the exception ends that load as its error.
    if (const Failure* failure = result.failure()) {
        throw StorageLoadException(failure->message);
    }
    return result.success()->data;
}

} // namespace

const Provider<std::shared_ptr<StorageManagementRemoteDatasource>>
    storageManagementDatasourceProvider(
        [](Ref&) {
            Env::defaultUrl();
            return std::make_shared<StorageManagementRemoteDatasource>(BaseAPIService::shared());
        },
        {.name = "storageManagementDatasource"});

const Provider<std::shared_ptr<StorageManagementRepository>> storageManagementRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<StorageManagementRepository> {
        // The data source is watched, not just read, which ties the repository to the instance it
        // was built with.
        return std::make_shared<StorageManagementRepositoryImpl>(
            ref.watch(storageManagementDatasourceProvider));
    },
    {.name = "storageManagementRepository"});

QCoro::Task<StorageOverview> StorageOverviewNotifier::build(Ref& ref) {
    // The local shared_ptr keeps the repository alive while the coroutine is suspended.
    const std::shared_ptr<StorageManagementRepository> repository =
        ref.read(storageManagementRepositoryProvider);
    QCoro::Task<Result<StorageOverview>> loading = repository->getOverview();
    const Result<StorageOverview> result = co_await loading;
    co_return storageLoaded(result);
}

QCoro::Task<QList<StorageUsagePoint>> StorageUsageReportNotifier::build(Ref& ref) {
    // Watched before the first suspension and copied, so the request uses one fixed range even if
    // the filter moves on while it is pending.
    const StorageRange range = ref.watch(storageReportRangeProvider);
    const std::shared_ptr<StorageManagementRepository> repository =
        ref.read(storageManagementRepositoryProvider);
    QCoro::Task<Result<QList<StorageUsagePoint>>> loading = repository->getUsageReport(range);
    const Result<QList<StorageUsagePoint>> result = co_await loading;
    co_return storageLoaded(result);
}

QCoro::Task<PaginatedMemberStorage> TopStorageMembersNotifier::build(Ref& ref) {
    // One record carries search, page and type together, so a request never mixes values from two
    // filter states.
    const StorageMemberQuery query = ref.watch(storageMemberQueryProvider);
    const std::shared_ptr<StorageManagementRepository> repository =
        ref.read(storageManagementRepositoryProvider);
    QCoro::Task<Result<PaginatedMemberStorage>> loading =
        repository->getTopMembers(query.memberType, query.page, query.search);
    const Result<PaginatedMemberStorage> result = co_await loading;
    co_return storageLoaded(result);
}

QCoro::Task<MemberStorageDetail> MemberStorageDetailNotifier::build(Ref& ref) {
    const std::shared_ptr<StorageManagementRepository> repository =
        ref.read(storageManagementRepositoryProvider);
    // The quota travels with the member id as part of the key, so a changed quota means another
    // family entry and its own load.
    QCoro::Task<Result<MemberStorageDetail>> loading =
        repository->getMemberDetail(key_.memberId, key_.quotaBytes);
    const Result<MemberStorageDetail> result = co_await loading;
    co_return storageLoaded(result);
}

QCoro::Task<QList<ModuleStorageUsage>> ModuleStorageNotifier::build(Ref& ref) {
    const std::shared_ptr<StorageManagementRepository> repository =
        ref.read(storageManagementRepositoryProvider);
    QCoro::Task<Result<QList<ModuleStorageUsage>>> loading =
        repository->getModuleBreakdown(memberId_);
    const Result<QList<ModuleStorageUsage>> result = co_await loading;
    co_return storageLoaded(result);
}

const AsyncNotifierProvider<StorageOverviewNotifier>
    storageOverviewProvider({.name = "storageOverview", .autoDispose = true});
const AsyncNotifierProvider<StorageUsageReportNotifier>
    storageUsageReportProvider({.name = "storageUsageReport", .autoDispose = true});
const AsyncNotifierProvider<TopStorageMembersNotifier>
    topStorageMembersProvider({.name = "topStorageMembers", .autoDispose = true});
const AsyncNotifierProviderFamily<MemberStorageDetailNotifier, MemberStorageDetailKey>
    memberStorageDetailProvider({.name = "memberStorageDetail", .autoDispose = true});
const AsyncNotifierProviderFamily<ModuleStorageNotifier, QString>
    moduleStorageProvider({.name = "moduleStorage", .autoDispose = true});

StorageDashboardFilter StorageDashboardFilterNotifier::build(Ref& ref) {
    // Company records compare by id, so only a switch of company rebuilds the filter.
    ref.watch(currentCompanyProvider);
    return StorageDashboardFilter{};
}

void StorageDashboardFilterNotifier::setRange(StorageRange range) {
    if (range != state().range) {
        // The arguments left out default to nullopt, which copyWith reads as "keep": search,
        // member type and page stay.
        setState(state().copyWith(range));
    }
}

void StorageDashboardFilterNotifier::setSearch(QString search) {
    // The text is compared as typed, so going from "ann" to "ann " counts as a change and also
    // returns to page 1.
    if (search != state().search) {
        // A page number belongs to the old result list. On page 4 with "an", typing "ann" gives
        // page 1 of the new search, with range and member type kept.
        setState(state().copyWith(std::nullopt, std::move(search), std::nullopt, 1));
    }
}

void StorageDashboardFilterNotifier::setMemberType(StorageMemberType type) {
    if (type != state().memberType) {
        // The search survives the switch of type; only the page starts over.
        setState(state().copyWith(std::nullopt, std::nullopt, type, 1));
    }
}

void StorageDashboardFilterNotifier::setPage(int page) {
    if (page != state().page) {
        setState(state().copyWith(std::nullopt, std::nullopt, std::nullopt, page));
    }
}

const NotifierProvider<StorageDashboardFilterNotifier>
    storageDashboardFilterProvider({.name = "storageDashboardFilter"});

// Narrows the filter to its range, so turning a page or typing a search yields an equal value here
// and the report is not reloaded.
const Provider<StorageRange> storageReportRangeProvider(
    [](Ref& ref) { return ref.watch(storageDashboardFilterProvider).state().range; },
    {.name = "storageReportRange", .autoDispose = true});

const Provider<StorageMemberQuery> storageMemberQueryProvider(
    [](Ref& ref) {
        // The fields are copied into a new record. Switching the range from daily to monthly gives
        // a record equal to the last one, so the member list stays as it is.
        const StorageDashboardFilter& filter = ref.watch(storageDashboardFilterProvider).state();
        return StorageMemberQuery{filter.search, filter.page, filter.memberType};
    },
    {.name = "storageMemberQuery", .autoDispose = true});

ModuleSelection ModuleSelectionNotifier::build(Ref&) {
    return ModuleSelection{};
}

void ModuleSelectionNotifier::activate(StorageModule module) {
    // An empty optional differs from every module, so the first activation always passes this
    // test.
    if (state().module != module) {
        setState(ModuleSelection{module, {}});
    }
}

void ModuleSelectionNotifier::toggle(StorageFileType type) {
    if (!state().module) {
        return;
    }
    ModuleSelection next = state();
    // erase() returns how many elements it removed, and 0 means the type was not ticked. With
    // {images} ticked, toggling images gives {} and toggling audio gives {images, audio}.
    if (!next.ticked.erase(type)) {
        next.ticked.insert(type);
    }
    setState(std::move(next));
}

void ModuleSelectionNotifier::clearTicks() {
    // The active module is kept and only its ticks go; without a module there are no ticks to
    // clear.
    if (state().module) {
        setState(ModuleSelection{state().module, {}});
    }
}

const NotifierProvider<ModuleSelectionNotifier> moduleSelectionProvider({.name = "moduleSelection",
                                                                         .autoDispose = true});
