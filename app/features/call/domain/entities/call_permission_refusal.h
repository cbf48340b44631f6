#pragma once

#include <QString>

enum class CallDevice { microphone, camera };

// The outcome of a device request. `denied` may be overturned by a later request; `blocked`
// only by the system settings.
enum class MediaAccess { granted, denied, blocked };

// A device the phone was refused; `access` is never `granted`.
struct CallPermissionRefusal {
    CallDevice device = CallDevice::microphone;
    MediaAccess access = MediaAccess::denied;
    bool operator==(const CallPermissionRefusal&) const = default;
};

inline QString callDeviceName(CallDevice device) {
    return device == CallDevice::microphone ? QStringLiteral("microphone")
                                            : QStringLiteral("camera");
}
