#pragma once

#include "core/socket/check/socket_check_coordinator.h"

// The Collection list's check coordinator (see SocketCheckCoordinator).
class CollectionSocketCheckCoordinator final : public SocketCheckCoordinator {
public:
    CollectionSocketCheckCoordinator(Ref& ref, std::shared_ptr<SocketCheckPort> port);
};
