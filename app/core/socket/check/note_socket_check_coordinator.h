#pragma once

#include "core/socket/check/socket_check_coordinator.h"

// The Note list's check coordinator (see SocketCheckCoordinator).
class NoteSocketCheckCoordinator final : public SocketCheckCoordinator {
public:
    NoteSocketCheckCoordinator(Ref& ref, std::shared_ptr<SocketCheckPort> port);
};
