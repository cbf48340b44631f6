#pragma once

#include "framework/channels/encodable_value.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The desktop client of the push service, as the host uses it. A client may
// call its handlers on any thread, and may report a registration more than
// once; the host copes with both.
class PushClient {
public:
    // One payload per push received while the client lives, unchanged.
    using NotificationHandler = std::function<void(const EncodableMap& payload)>;
    // Either a readable description of the failure, or the device token.
    using RegistrationCallback =
        std::function<void(const std::optional<QString>& error, const QString& token)>;

    virtual ~PushClient() = default;

    // The push service application id that the next registration uses.
    virtual void setAppId(const QString& appId) = 0;
    virtual void setNotificationHandler(NotificationHandler handler) = 0;
    virtual void registerDevice(RegistrationCallback callback) = 0;
};

// Creates a new client for this process; each registration request gets one.
using PushClientFactory = std::function<std::unique_ptr<PushClient>()>;
