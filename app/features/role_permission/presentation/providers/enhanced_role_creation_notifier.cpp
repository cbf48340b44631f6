/*
 * Creates a role and reports progress and outcome through one RoleManagementState.
 * createRoleFromForm() checks the company, the catalogue and the selection, turns ticked ids into
 * slugs and calls sendRole(); storeRole() takes finished values and goes there directly. Both
 * entry points test isLoading first, and sendRole() does the request, publishes the result and
 * invalidates what the new role makes stale.
 */
#include "features/role_permission/presentation/providers/enhanced_role_creation_notifier.h"

#include "features/auth/presentation/session_providers.h"
#include "features/role_permission/data/models/role_permission_requests.h"
#include "features/role_permission/domain/repositories/role_permission_repository.h"
#include "features/role_permission/presentation/role_form_notifier.h"
#include "features/role_permission/presentation/role_providers.h"
#include "framework/state/lifetime_guard.h"
#include "framework/state/ref.h"

RoleManagementState EnhancedRoleCreationNotifier::build(Ref& ref) {
    repository_ = ref.watch(rolePermissionRepositoryProvider);
    return {};
}

QCoro::Task<void>
EnhancedRoleCreationNotifier::createRoleFromForm(QHash<QString, bool> selections, QString name,
                                                 std::optional<QString> systemType) {
    // One creation at a time: a second would store the role twice.
    if (state().isLoading) {
        co_return;
    }
    // A new state instead of copyWith(), which could not remove the error or message of an earlier
    // attempt. Setting isLoading before the checks also closes the entry to a second call.
    setState(RoleManagementState{true, std::nullopt, std::nullopt, false});
    const AsyncValue<std::optional<Company>> company = ref().read(auth::currentCompanyProvider);
    // A company state that holds an error counts as no company, even if it still has a value.
    const std::optional<Company> current =
        company.hasValue() && !company.hasError() ? company.value() : std::nullopt;
    if (!current || !current->id || current->id->isEmpty()) {
        setState(state().copyWith(false, std::nullopt, std::nullopt, true));
        co_return;
    }
    const AsyncValue<QList<PermissionGroup>>& catalogue =
        ref().read(permissionGroupsProvider).state();
    // Selections are keyed by permission id but the request wants slugs, and the catalogue is what
    // links the two.
    if (!catalogue.hasValue()) {
        setState(state().copyWith(false, QString::fromLatin1(catalogueNotLoaded)));
        co_return;
    }
    const QStringList slugs = RoleFormNotifier::selectedSlugs(catalogue.value(), selections);
    if (slugs.isEmpty()) {
        setState(state().copyWith(false, QString::fromLatin1(nothingSelected)));
        co_return;
    }
    QCoro::Task<bool> store = sendRole(*current->id, std::move(name), slugs, std::move(systemType));
    co_await store;
}

QCoro::Task<bool> EnhancedRoleCreationNotifier::storeRole(QString companyId, QString name,
                                                          QStringList permissions,
                                                          std::optional<QString> systemType) {
    // The test sits here and not in sendRole(), because createRoleFromForm() has already set
    // isLoading when it calls that method and would be turned away.
    if (state().isLoading) {
        co_return false;
    }
    QCoro::Task<bool> store = sendRole(std::move(companyId), std::move(name),
                                       std::move(permissions), std::move(systemType));
    co_return co_await store;
}

QCoro::Task<bool> EnhancedRoleCreationNotifier::sendRole(QString companyId, QString name,
                                                         QStringList permissions,
                                                         std::optional<QString> systemType) {
    // Needed for storeRole(); on the way from createRoleFromForm() the flag is already true.
    setState(state().copyWith(true));
    const LifetimeToken alive = guard();
    // The local copy keeps the repository alive during the request, even if build() runs again and
    // replaces repository_.
    const std::shared_ptr<RolePermissionRepository> repository = repository_;
    QCoro::Task<Result<RolePermissionResponse>> request = repository->storeRole(
        std::move(companyId), std::move(name), std::move(permissions), std::move(systemType));
    const Result<RolePermissionResponse> result = co_await request;
    // After the wait this notifier may be gone, so the token is tested before any member is
    // touched. The answer is then false whatever the server replied.
    if (!alive) {
        co_return false;
    }
    if (const auto* success = result.success()) {
        setState(state().copyWith(false, std::nullopt, success->data.message));
        ref().invalidate(permissionGroupsProvider);
        invalidateRoleReads(ref());
        co_return true;
    }
    setState(state().copyWith(false, result.failure()->message));
    co_return false;
}

void EnhancedRoleCreationNotifier::clearMessages() {
    // Starts from a default state since copyWith() keeps omitted texts; needsCompany is reset too.
    setState({});
}

const NotifierProvider<EnhancedRoleCreationNotifier>
    enhancedRoleCreationProvider({.name = "enhancedRoleCreation"});
