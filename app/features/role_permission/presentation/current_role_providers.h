#pragma once

#include "features/role_permission/domain/entities/role_detail.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"

#include <QString>

#include <cstdint>
#include <optional>

// The current user's role in the current company. Offline (the internet state exactly
// false) it is the session's company role, without a request; otherwise GET "/role/current".
// A failure is the provider's error; the permission set then falls back to the session.
// currentPermissionsProvider (common_widget/permission) is defined next to it.
class CurrentRoleNotifier : public AsyncNotifier<std::optional<RoleDetail>> {
public:
    static constexpr char logName[] = "RolePermission";

    // True while a load that followed an invalidation runs and the load before it gave data:
    // that role stays in force until the new one arrives. A load caused by a change of the
    // internet state is a reload: the session's role answers meanwhile.
    bool keepsLastRole() const { return keepsLastRole_; }

protected:
    QCoro::Task<std::optional<RoleDetail>> build(Ref& ref) override;

private:
    void settle(std::uint64_t build, bool gaveData);

    std::uint64_t builds_ = 0;
    std::optional<bool> lastOnline_;
    bool lastGaveData_ = false;
    bool keepsLastRole_ = false;
};

// Kept for the session.
extern const AsyncNotifierProvider<CurrentRoleNotifier> currentRoleProvider;

// The role's name while a role answers (as for the permission set), else the session's
// company role name, else "".
extern const Provider<QString> currentRoleNameProvider;

// The role the session stores for the current company, as a RoleDetail; none without one.
std::optional<RoleDetail> sessionRoleDetail(Ref& ref);

class ProviderContainer;

// The root screen's role gate: the full-screen progress view stands while the current role
// loads and the session's company role grants nothing, so the shell never opens with no
// permissions for a moment. A session role with permissions opens the shell at once.
bool roleGateWaits(ProviderContainer& container);
