#pragma once

#include "core/socket/check/socket_check_coordinator.h"

// The Member list's check coordinator (see SocketCheckCoordinator).
class MemberSocketCheckCoordinator final : public SocketCheckCoordinator {
public:
    MemberSocketCheckCoordinator(Ref& ref, std::shared_ptr<SocketCheckPort> port);
};
