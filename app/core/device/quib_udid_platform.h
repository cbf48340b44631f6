#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// The platform side of the device-identifier plug-in as App sees it. The
// default is MethodChannelQuibUdid; tests may install another.
class QuibUdidPlatform {
public:
    virtual ~QuibUdidPlatform() = default;

    // The plug-in's stable identifier (SHA-256 hex of the machine id), or
    // nothing when it answers null. Throws QuibUdidError when the call fails.
    virtual QCoro::Task<std::optional<QString>> getConsistentUdid() = 0;

    static std::shared_ptr<QuibUdidPlatform> instance();
    // Null goes back to the default.
    static void setInstance(std::shared_ptr<QuibUdidPlatform> platform);
};
