#include "core/device/quib_udid.h"

QuibUdid::QuibUdid(std::shared_ptr<QuibUdidPlatform> platform) : platform_(std::move(platform)) {
}

QCoro::Task<std::optional<QString>> QuibUdid::getConsistentUdid() const {
    // The platform is looked up per call so one installed later still applies.
    const std::shared_ptr<QuibUdidPlatform> platform =
        platform_ ? platform_ : QuibUdidPlatform::instance();
    QCoro::Task<std::optional<QString>> call = platform->getConsistentUdid();
    co_return co_await call;
}
