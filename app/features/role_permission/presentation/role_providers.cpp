/*
 * Wires the role screens' reads together: a datasource provider feeds a repository provider, and
 * async notifiers ask that repository and return its answer or throw its error. The role list also
 * depends on the current company and on filter values; the search text reaches it through a
 * notifier that waits until typing pauses, the other filters directly. Because a build watches its
 * inputs, changing one starts it over. After a write, the invalidate functions make the role list
 * and the role options load again.
 */
#include "features/role_permission/presentation/role_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/logging/dev_log.h"
#include "core/types/api_message_exception.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/role_permission/data/datasources/role_permission_remote_datasource.h"
#include "features/role_permission/data/repositories/role_permission_repository_impl.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "framework/state/ref.h"
#include "shared/env.h"

#include <QPointer>

#include <coroutine>

namespace {

// Suspends a build until its provider is rebuilt or disposed, which ends it: for a build that
// must wait for something it watches to finish loading.
struct UntilRoleBuildEnds {
    // A QPointer goes null by itself when its object dies, so a lifetime that has already ended is
    // caught in await_ready and no connection is made to a dead object.
    QPointer<QObject> lifetime;
    bool await_ready() const noexcept { return lifetime.isNull(); }
    void await_suspend(std::coroutine_handle<> handle) {
        // The coroutine resumes while the lifetime object is being destroyed, and await_resume
        // then throws, so the code after the co_await is never reached and the build's locals are
        // unwound.
        QObject::connect(lifetime, &QObject::destroyed, [handle] { handle.resume(); });
    }
    void await_resume() const { throw ContextDestroyedError(); }
};

} // namespace

const Provider<std::shared_ptr<RolePermissionRemoteDatasource>>
    rolePermissionRemoteDatasourceProvider(
        [](Ref&) {
            Env::defaultUrl();
            return std::make_shared<RolePermissionRemoteDatasource>(BaseAPIService::shared());
        },
        {.name = "rolePermissionRemoteDatasource"});

const Provider<std::shared_ptr<RolePermissionRepository>> rolePermissionRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<RolePermissionRepository> {
        return std::make_shared<RolePermissionRepositoryImpl>(
            ref.watch(rolePermissionRemoteDatasourceProvider));
    },
    {.name = "rolePermissionRepository"});

QCoro::Task<QList<RoleOption>> RoleOptionsNotifier::build(Ref& ref) {
    // Company equality is by id, so only a change of company asks again.
    ref.watch(currentCompanyProvider);
    const std::shared_ptr<RolePermissionRepository> repository =
        ref.watch(rolePermissionRepositoryProvider);
    // getRoleOptions() takes no company, so the watch above serves only to start this build again,
    // not to pass a value.
    QCoro::Task<Result<QList<RoleOption>>> request = repository->getRoleOptions();
    const Result<QList<RoleOption>> result = co_await request;
    co_return result.valueOrThrow();
}

const AsyncNotifierProvider<RoleOptionsNotifier> roleOptionsProvider({.name = "roleOptions",
                                                                      .autoDispose = true});

// Neither this nor the permission groups watch the company, and invalidateRoleReads leaves both
// out, so a company change or a role write does not fetch them again.
QCoro::Task<QList<SystemRoleType>> SystemRoleListNotifier::build(Ref& ref) {
    const std::shared_ptr<RolePermissionRepository> repository =
        ref.watch(rolePermissionRepositoryProvider);
    QCoro::Task<Result<QList<SystemRoleType>>> request = repository->getSystemRoleList();
    const Result<QList<SystemRoleType>> result = co_await request;
    co_return result.valueOrThrow();
}

const AsyncNotifierProvider<SystemRoleListNotifier>
    systemRoleListProvider({.name = "systemRoleList", .autoDispose = true});

QCoro::Task<QList<PermissionGroup>> PermissionGroupsNotifier::build(Ref& ref) {
    const std::shared_ptr<RolePermissionRepository> repository =
        ref.watch(rolePermissionRepositoryProvider);
    QCoro::Task<Result<QList<PermissionGroup>>> request = repository->getPermissionGroups();
    const Result<QList<PermissionGroup>> result = co_await request;
    co_return result.valueOrThrow();
}

const AsyncNotifierProvider<PermissionGroupsNotifier>
    permissionGroupsProvider({.name = "permissionGroups", .autoDispose = true});

const NotifierProvider<ValueNotifier<QString>> searchQueryProvider({.name = "roleSearchQuery",
                                                                    .autoDispose = true});
const NotifierProvider<ValueNotifier<std::optional<QString>>>
    roleNameFilterProvider({.name = "roleNameFilter", .autoDispose = true});
const NotifierProvider<ValueNotifier<std::optional<QDate>>>
    startDateFilterProvider({.name = "roleStartDateFilter", .autoDispose = true});
const NotifierProvider<ValueNotifier<std::optional<QDate>>>
    endDateFilterProvider({.name = "roleEndDateFilter", .autoDispose = true});

// Turns the raw search text into one that has been still for debounceMs. Typing "ad" and then
// "admin" within that time ends the first wait, so only "admin" is returned.
QCoro::Task<QString> DebouncedSearchQueryNotifier::build(Ref& ref) {
    const QString text = ref.watch(searchQueryProvider).state();
    // Clearing the search skips the delay, so the unfiltered list is asked for at once.
    if (text.isEmpty()) {
        co_return QString();
    }
    // A newer text rebuilds this provider, which ends the wait with the old text.
    QCoro::Task<void> wait = delay(ref.timeSource(), debounceMs, ref.lifetime());
    co_await wait;
    co_return text;
}

const AsyncNotifierProvider<DebouncedSearchQueryNotifier>
    debouncedSearchQueryProvider({.name = "debouncedRoleSearchQuery", .autoDispose = true});

QCoro::Task<QList<RoleListItem>> RoleListNotifier::build(Ref& ref) {
    // Everything is watched before the first co_await, so a filter or company that changes during
    // the wait or the request also starts a new build.
    const AsyncValue<std::optional<Company>> company = ref.watch(auth::currentCompanyProvider);
    const AsyncValue<QString> search = ref.watch(debouncedSearchQueryProvider).state();
    const std::optional<QString> roleName = ref.watch(roleNameFilterProvider).state();
    const std::optional<QDate> startDate = ref.watch(startDateFilterProvider).state();
    const std::optional<QDate> endDate = ref.watch(endDateFilterProvider).state();
    const std::shared_ptr<RolePermissionRepository> repository =
        ref.watch(rolePermissionRepositoryProvider);
    // Both are watched: when one finishes loading this build is replaced by a new one.
    if (company.isLoading() || search.isLoading()) {
        UntilRoleBuildEnds wait{ref.lifetime()};
        co_await wait;
    }
    if (company.hasError()) {
        throw ApiMessageException(company.error().message);
    }
    // Three cases count as no company: none at all, one without an id, and one whose id is empty.
    // The checks run in that order because each one dereferences what the one before it has proved
    // present.
    if (!company.value() || !company.value()->id || company.value()->id->isEmpty()) {
        throw ApiMessageException(QStringLiteral("company_information_not_available"));
    }
    const QString companyId = *company.value()->id;
    if (search.hasError()) {
        throw ApiMessageException(search.error().message);
    }
    const QString text = search.value();
    const std::optional<QString> start = role_permission::formatDateForApi(startDate);
    const std::optional<QString> end = role_permission::formatDateForApi(endDate);
    // The multi-argument arg() fills all places in one pass, so a search text that itself contains
    // "%2" is logged as typed; chained arg() calls would replace it.
    devLogAs<RoleListNotifier>(
        QStringLiteral("Fetching role list with filters - search: %1, roleName: %2, "
                       "startDate: %3, endDate: %4")
            .arg(text, roleName.value_or(QStringLiteral("null")),
                 start.value_or(QStringLiteral("null")), end.value_or(QStringLiteral("null"))));
    QCoro::Task<Result<QList<RoleListItem>>> request = repository->getRoleList(
        companyId, text.isEmpty() ? std::nullopt : std::optional(text), roleName, start, end);
    const Result<QList<RoleListItem>> result = co_await request;
    co_return result.valueOrThrow();
}

const AsyncNotifierProvider<RoleListNotifier> roleListProvider({.name = "roleList",
                                                                .autoDispose = true});

// Unlike the role list, this build does not wait for the company: while that is loading, has
// failed or is empty, companyId stays unset and the request goes out with the role id alone. The
// watch builds it again once the company changes.
QCoro::Task<RoleDetail> RoleDetailNotifier::build(Ref& ref) {
    const AsyncValue<std::optional<Company>> company = ref.watch(auth::currentCompanyProvider);
    std::optional<QString> companyId;
    if (!company.isLoading() && !company.hasError() && company.hasValue() && company.value()) {
        companyId = company.value()->id;
    }
    const std::shared_ptr<RolePermissionRepository> repository =
        ref.watch(rolePermissionRepositoryProvider);
    QCoro::Task<Result<RoleDetail>> request = repository->getRoleDetail(companyId, roleId_);
    const Result<RoleDetail> result = co_await request;
    co_return result.valueOrThrow();
}

const AsyncNotifierProviderFamily<RoleDetailNotifier, QString>
    roleDetailProvider({.name = "roleDetail", .autoDispose = true});

namespace role_permission {

// Month and day are padded to two digits, so 5 March 2024 gives "2024-03-05". A null QDate is
// invalid and gives nothing, just like an absent optional.
std::optional<QString> formatDateForApi(const std::optional<QDate>& date) {
    if (!date || !date->isValid()) {
        return std::nullopt;
    }
    return QStringLiteral("%1-%2-%3")
        .arg(date->year(), 4, 10, QLatin1Char('0'))
        .arg(date->month(), 2, 10, QLatin1Char('0'))
        .arg(date->day(), 2, 10, QLatin1Char('0'));
}

} // namespace role_permission

// Role details, system roles and permission groups are left alone. The overload below names the
// same two providers, so a change to one has to be made in both.
void invalidateRoleReads(Ref& ref) {
    ref.invalidate(roleListProvider);
    ref.invalidate(roleOptionsProvider);
}

void invalidateRoleReads(ProviderContainer& container) {
    container.invalidate(roleListProvider);
    container.invalidate(roleOptionsProvider);
}
