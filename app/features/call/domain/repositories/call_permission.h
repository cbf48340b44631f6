#pragma once

#include "features/call/domain/entities/call_permission_refusal.h"

#include <QCoroTask>

// The device permission service the call state asks before it opens the microphone or camera.
class CallPermission {
public:
    virtual ~CallPermission() = default;

    virtual QCoro::Task<MediaAccess> request(CallDevice device) = 0;
    // Opens the application's page of the system settings.
    virtual QCoro::Task<void> openSettings() = 0;
};
