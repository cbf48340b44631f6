#pragma once

#include "features/storage/presentation/providers/member_storage_detail_notifier.h"
#include "features/storage/presentation/providers/module_selection_notifier.h"
#include "features/storage/presentation/providers/module_storage_notifier.h"
#include "features/storage/presentation/providers/storage_clear_notifier.h"
#include "features/storage/presentation/providers/storage_dashboard_filter_notifier.h"
#include "features/storage/presentation/providers/storage_load_exception.h"
#include "features/storage/presentation/providers/storage_overview_notifier.h"
#include "features/storage/presentation/providers/storage_usage_report_notifier.h"
#include "features/storage/presentation/providers/top_storage_members_notifier.h"

#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <memory>

class StorageManagementRemoteDatasource;
class StorageManagementRepository;

// Both live as long as the container; the data source needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<StorageManagementRemoteDatasource>>
    storageManagementDatasourceProvider;
extern const Provider<std::shared_ptr<StorageManagementRepository>>
    storageManagementRepositoryProvider;

// Auto-disposed loads (the repository is read once per run).
extern const AsyncNotifierProvider<StorageOverviewNotifier> storageOverviewProvider;
extern const AsyncNotifierProvider<StorageUsageReportNotifier> storageUsageReportProvider;
extern const AsyncNotifierProvider<TopStorageMembersNotifier> topStorageMembersProvider;
extern const AsyncNotifierProviderFamily<MemberStorageDetailNotifier, MemberStorageDetailKey>
    memberStorageDetailProvider;
extern const AsyncNotifierProviderFamily<ModuleStorageNotifier, QString> moduleStorageProvider;

// Kept while the container lives; reset when the current company changes.
extern const NotifierProvider<StorageDashboardFilterNotifier> storageDashboardFilterProvider;
// The filter's range, and its search, page and member type as one record: the report and the
// member list watch these, so each reloads only for its own part of the filter.
extern const Provider<StorageRange> storageReportRangeProvider;
extern const Provider<StorageMemberQuery> storageMemberQueryProvider;

// Auto-disposed: start again from their defaults when no screen watches them.
extern const NotifierProvider<ModuleSelectionNotifier> moduleSelectionProvider;
extern const NotifierProvider<StorageClearNotifier> storageClearProvider;
