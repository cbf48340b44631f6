#pragma once

#include "core/socket/families/account_socket_ports.h"

class ProviderContainer;

// The role socket family's way to the current role: invalidate it and wait for what it
// loads next.
class CurrentRoleSocketPort final : public RoleSocketPort {
public:
    explicit CurrentRoleSocketPort(ProviderContainer& container) : container_(container) {}

    // No role when the new load gives none; throws ApiMessageException when it fails.
    QCoro::Task<std::optional<RoleDetail>> refetchCurrentRole() override;

private:
    ProviderContainer& container_;
};
