#pragma once

#include "features/role_permission/domain/entities/permission_group.h"
#include "features/role_permission/domain/entities/role_detail.h"
#include "features/role_permission/domain/entities/role_list_item.h"
#include "features/role_permission/domain/entities/role_option.h"
#include "features/role_permission/domain/entities/system_role_type.h"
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

// The company's roles for pickers; read again when the current company's id changes.
class RoleOptionsNotifier : public AsyncNotifier<QList<RoleOption>> {
protected:
    QCoro::Task<QList<RoleOption>> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<RoleOptionsNotifier> roleOptionsProvider;

// The server's system role types (GET "/system-role/list").
class SystemRoleListNotifier : public AsyncNotifier<QList<SystemRoleType>> {
protected:
    QCoro::Task<QList<SystemRoleType>> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<SystemRoleListNotifier> systemRoleListProvider;

// The permission catalogue of the role form.
class PermissionGroupsNotifier : public AsyncNotifier<QList<PermissionGroup>> {
protected:
    QCoro::Task<QList<PermissionGroup>> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<PermissionGroupsNotifier> permissionGroupsProvider;

// The filters of the role list; no screen sets them yet, so the list asks with company_id only.
extern const NotifierProvider<ValueNotifier<QString>> searchQueryProvider;
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> roleNameFilterProvider;
extern const NotifierProvider<ValueNotifier<std::optional<QDate>>> startDateFilterProvider;
extern const NotifierProvider<ValueNotifier<std::optional<QDate>>> endDateFilterProvider;

// The search text once it has stayed the same for a second ("" at once).
class DebouncedSearchQueryNotifier : public AsyncNotifier<QString> {
public:
    static constexpr std::int64_t debounceMs = 1000;

protected:
    QCoro::Task<QString> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<DebouncedSearchQueryNotifier> debouncedSearchQueryProvider;

// The current company's roles; "company_information_not_available" without a company.
class RoleListNotifier : public AsyncNotifier<QList<RoleListItem>> {
public:
    static constexpr char logName[] = "RoleListProvider";

protected:
    QCoro::Task<QList<RoleListItem>> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<RoleListNotifier> roleListProvider;

// One role by id, asked with the company's id once the current company is known.
class RoleDetailNotifier : public AsyncNotifier<RoleDetail> {
public:
    explicit RoleDetailNotifier(QString roleId) : roleId_(std::move(roleId)) {}

protected:
    QCoro::Task<RoleDetail> build(Ref& ref) override;

private:
    QString roleId_;
};
extern const AsyncNotifierProviderFamily<RoleDetailNotifier, QString> roleDetailProvider;

namespace role_permission {
// "yyyy-MM-dd" from the date's own fields, the year padded to four digits; none for none.
std::optional<QString> formatDateForApi(const std::optional<QDate>& date);
} // namespace role_permission

// After a role write: the role list and then every role picker read the roles again.
void invalidateRoleReads(Ref& ref);
void invalidateRoleReads(ProviderContainer& container);
