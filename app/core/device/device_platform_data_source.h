#pragma once

#include "core/device/quib_udid.h"

#include <cstdint>
#include <functional>

class TimeSource;

// What the machine says about itself: the plug-in's identifier and the
// computer name.
class DevicePlatformDataSource {
public:
    // A plug-in that has not answered by then counts as failed, so API requests
    // (which wait for the identifier) never hang on it.
    static constexpr std::int64_t kUdidTimeoutMs = 5000;

    // `machineName` defaults to the host name; `timeSource` to the real clock.
    explicit DevicePlatformDataSource(QuibUdid udid = QuibUdid(),
                                      std::function<QString()> machineName = {},
                                      TimeSource* timeSource = nullptr,
                                      std::int64_t udidTimeoutMs = kUdidTimeoutMs);

    // The plug-in's identifier. Throws when the plug-in fails, is missing,
    // does not answer in time, or answers nothing or an empty text.
    QCoro::Task<QString> readUdid() const;
    // Throws when the name is empty.
    QString computerName() const;

private:
    QuibUdid udid_;
    std::function<QString()> machineName_;
    TimeSource* timeSource_;
    std::int64_t udidTimeoutMs_;
};
