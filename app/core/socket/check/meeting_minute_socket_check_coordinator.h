#pragma once

#include "core/socket/check/socket_check_coordinator.h"

// The MeetingMinute list's check coordinator (see SocketCheckCoordinator).
class MeetingMinuteSocketCheckCoordinator final : public SocketCheckCoordinator {
public:
    MeetingMinuteSocketCheckCoordinator(Ref& ref, std::shared_ptr<SocketCheckPort> port);
};
