#pragma once

#include "core/device/quib_udid_platform.h"

// The application half of the "quib_udid" plug-in: forwards to a platform,
// QuibUdidPlatform::instance() unless one is given.
class QuibUdid {
public:
    explicit QuibUdid(std::shared_ptr<QuibUdidPlatform> platform = nullptr);

    // See QuibUdidPlatform::getConsistentUdid().
    QCoro::Task<std::optional<QString>> getConsistentUdid() const;

private:
    std::shared_ptr<QuibUdidPlatform> platform_;
};
