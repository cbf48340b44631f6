/*
 * Sends a role update and publishes its progress and outcome as a RoleManagementState. Each stage
 * sets a whole new state, so an error and a success message never stand together. After a success
 * the cached role reads are invalidated.
 */
#include "features/role_permission/presentation/providers/role_update_notifier.h"

#include "features/role_permission/data/models/role_permission_requests.h"
#include "features/role_permission/domain/repositories/role_permission_repository.h"
#include "features/role_permission/presentation/role_providers.h"
#include "framework/state/lifetime_guard.h"
#include "framework/state/ref.h"

RoleManagementState RoleUpdateNotifier::build(Ref& ref) {
    repository_ = ref.watch(rolePermissionRepositoryProvider);
    return {};
}

QCoro::Task<void> RoleUpdateNotifier::updateRole(QString companyId, QString name,
                                                 QStringList permissions, QString roleId,
                                                 std::optional<QString> systemType) {
    if (state().isLoading) {
        co_return;
    }
    setState(RoleManagementState{true, std::nullopt, std::nullopt, false});
    const LifetimeToken alive = guard();
    // Kept locally so the repository survives the wait even if build() replaces the member.
    const std::shared_ptr<RolePermissionRepository> repository = repository_;
    QCoro::Task<Result<RolePermissionResponse>> request =
        repository->updateRole(std::move(companyId), std::move(name), std::move(permissions),
                               std::move(roleId), std::move(systemType));
    const Result<RolePermissionResponse> result = co_await request;
    // Must come before setState() and ref(), which need a living notifier.
    if (!alive) {
        co_return;
    }
    if (const auto* success = result.success()) {
        setState(RoleManagementState{false, std::nullopt, success->data.message, false});
        ref().invalidate(permissionGroupsProvider);
        invalidateRoleReads(ref());
        // Creation has no such step: here a detail that was already loaded may show the role as it
        // was before the update.
        ref().invalidate(roleDetailProvider);
        co_return;
    }
    setState(RoleManagementState{false, result.failure()->message, std::nullopt, false});
}

const NotifierProvider<RoleUpdateNotifier> roleUpdateProvider({.name = "roleUpdate"});
