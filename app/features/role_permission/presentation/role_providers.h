#pragma once

#include "features/role_permission/domain/entities/permission_group.h"
#include "features/role_permission/domain/entities/role_detail.h"
#include "features/role_permission/domain/entities/role_list_item.h"
#include "features/role_permission/domain/entities/role_option.h"
#include "features/role_permission/domain/entities/system_role_type.h"
#include "features/role_permission/presentation/providers/debounced_search_query_notifier.h"
#include "features/role_permission/presentation/providers/permission_groups_notifier.h"
#include "features/role_permission/presentation/providers/role_detail_notifier.h"
#include "features/role_permission/presentation/providers/role_list_notifier.h"
#include "features/role_permission/presentation/providers/role_options_notifier.h"
#include "features/role_permission/presentation/providers/system_role_list_notifier.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class ProviderContainer;
class RolePermissionRemoteDatasource;
class RolePermissionRepository;

// Needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<RolePermissionRemoteDatasource>>
    rolePermissionRemoteDatasourceProvider;
// Kept: the repository over the data source.
extern const Provider<std::shared_ptr<RolePermissionRepository>> rolePermissionRepositoryProvider;

// Each of these fails with an ApiMessageException carrying the repository's text.

extern const AsyncNotifierProvider<RoleOptionsNotifier> roleOptionsProvider;

extern const AsyncNotifierProvider<SystemRoleListNotifier> systemRoleListProvider;

extern const AsyncNotifierProvider<PermissionGroupsNotifier> permissionGroupsProvider;

// The filters of the role list; no screen sets them yet, so the list asks with company_id only.
extern const NotifierProvider<ValueNotifier<QString>> searchQueryProvider;
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> roleNameFilterProvider;
extern const NotifierProvider<ValueNotifier<std::optional<QDate>>> startDateFilterProvider;
extern const NotifierProvider<ValueNotifier<std::optional<QDate>>> endDateFilterProvider;

extern const AsyncNotifierProvider<DebouncedSearchQueryNotifier> debouncedSearchQueryProvider;

extern const AsyncNotifierProvider<RoleListNotifier> roleListProvider;

extern const AsyncNotifierProviderFamily<RoleDetailNotifier, QString> roleDetailProvider;

namespace role_permission {
// "yyyy-MM-dd" from the date's own fields, the year padded to four digits; none for none.
std::optional<QString> formatDateForApi(const std::optional<QDate>& date);
} // namespace role_permission

// After a role write: the role list and then every role picker read the roles again.
void invalidateRoleReads(Ref& ref);
void invalidateRoleReads(ProviderContainer& container);
