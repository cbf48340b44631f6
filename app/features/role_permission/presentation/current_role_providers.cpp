/*
 * Loads the current user's role and derives the permission set, the role name and the root
 * screen's gate from it. CurrentRoleNotifier::build fetches the role or takes it from the session,
 * and records through settle whether the load gave data. roleInForce reads that state and decides
 * whether the loaded role counts; when it does not, the permission and name providers fall back to
 * the session.
 */
#include "features/role_permission/presentation/current_role_providers.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "core/logging/dev_log.h"
#include "core/network/connectivity_providers.h"
#include "core/types/api_message_exception.h"
#include "features/auth/presentation/session_providers.h"
#include "features/role_permission/domain/repositories/role_permission_repository.h"
#include "features/role_permission/presentation/role_providers.h"
#include "framework/state/provider_container.h"

#include <QSet>

namespace {

// The role in force, when one is: a loaded role, or the last one while a refresh runs.
const RoleDetail* roleInForce(const CurrentRoleNotifier& notifier) {
    // The returned pointer leads into the notifier's state, so use it at once and do not keep it
    // across a state change. A finished load that found no role also gives nullptr, which sends
    // callers to the session.
    const AsyncValue<std::optional<RoleDetail>>& state = notifier.state();
    if (state.hasError() || !state.hasValue() || !state.value()) {
        return nullptr;
    }
    if (state.isLoading() && !notifier.keepsLastRole()) {
        return nullptr;
    }
    return &*state.value();
}

const std::optional<Role>& sessionCompanyRole(const SessionState& session) {
    // The function returns a reference, so the case without a company needs an empty value that
    // outlives the call.
    static const std::optional<Role> none;
    return session.currentCompany ? session.currentCompany->role : none;
}

} // namespace

std::optional<RoleDetail> sessionRoleDetail(Ref& ref) {
    // The session is read here, not watched as in the providers below.
    const SessionState& session = ref.read(sessionProvider).state();
    const std::optional<Role>& role = sessionCompanyRole(session);
    if (!role) {
        return std::nullopt;
    }
    return RoleDetail{role->id.value_or(QString()), role->name.value_or(QString()),
                      role->slug.value_or(QString()), role->permissions.value_or(QStringList()),
                      role->systemType};
}

QCoro::Task<std::optional<RoleDetail>> CurrentRoleNotifier::build(Ref& ref) {
    const std::optional<bool> online = ref.watch(checkHasInternetProvider).state();
    // The first load counts as a reload, and so does any change of the internet state, including
    // from unknown to true. With true before and true now, the build came from something else, and
    // the last role may stay in force.
    const bool reload = builds_ == 0 || online != lastOnline_;
    keepsLastRole_ = !reload && lastGaveData_;
    lastOnline_ = online;
    // These fields are set before the request suspends, because roleInForce asks keepsLastRole()
    // while the load is running. The number kept here lets settle recognise this build later.
    const std::uint64_t build = ++builds_;
    const std::shared_ptr<RolePermissionRepository> repository =
        ref.watch(rolePermissionRepositoryProvider);
    // Only a known false takes this branch; an unknown internet state goes on to the request.
    if (online == false) {
        std::optional<RoleDetail> role = sessionRoleDetail(ref);
        settle(build, true);
        co_return role;
    }
    QCoro::Task<Result<std::optional<RoleDetail>>> request = repository->getCurrentRole();
    const Result<std::optional<RoleDetail>> result = co_await request;
    if (const auto* success = result.success()) {
        settle(build, true);
        const std::optional<RoleDetail> role = success->data;
        co_return role;
    }
    const QString message = result.failure()->message;
    devLogAs<CurrentRoleNotifier>(QStringLiteral("currentRoleProvider failed: ") + message);
    // After a failure the next load does not keep a last role, so the session answers while it
    // runs.
    settle(build, false);
    throw ApiMessageException(message);
}

void CurrentRoleNotifier::settle(std::uint64_t build, bool gaveData) {
    // An abandoned build's outcome is dropped, so it must not count either.
    if (build == builds_) {
        lastGaveData_ = gaveData;
        keepsLastRole_ = false;
    }
}

const AsyncNotifierProvider<CurrentRoleNotifier> currentRoleProvider({.name = "currentRole"});

const Provider<QSet<QString>> currentPermissionsProvider(
    [](Ref& ref) {
        // A role in force decides alone, even with an empty permission list: the session's
        // permissions are not added to it.
        if (const RoleDetail* role = roleInForce(ref.watch(currentRoleProvider))) {
            return QSet<QString>(role->permissions.cbegin(), role->permissions.cend());
        }
        const std::optional<Role>& role = sessionCompanyRole(ref.watch(sessionProvider).state());
        if (!role || !role->permissions) {
            return QSet<QString>();
        }
        return QSet<QString>(role->permissions->cbegin(), role->permissions->cend());
    },
    {.name = "currentPermissions"});

const Provider<QString> currentRoleNameProvider(
    [](Ref& ref) {
        const RoleDetail* role = roleInForce(ref.watch(currentRoleProvider));
        // Unlike the permission set, an empty name in the loaded role does fall back to the
        // session.
        if (role && !role->name.isEmpty()) {
            return role->name;
        }
        const SessionState& session = ref.watch(sessionProvider).state();
        if (session.currentCompany && session.currentCompany->roleName) {
            return *session.currentCompany->roleName;
        }
        return QString();
    },
    {.name = "currentRoleName"});

bool roleGateWaits(ProviderContainer& container) {
    const SessionState& session = container.read(sessionProvider).state();
    // An empty permission list grants nothing, so it makes the gate wait just like a missing role.
    // A failed load is no longer loading and lets the shell open.
    const bool sessionRoleGrants = session.currentCompany && session.currentCompany->role &&
                                   session.currentCompany->role->permissions &&
                                   !session.currentCompany->role->permissions->isEmpty();
    return !sessionRoleGrants && container.read(currentRoleProvider).state().isLoading();
}
