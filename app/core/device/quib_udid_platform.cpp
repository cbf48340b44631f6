#include "core/device/quib_udid_platform.h"

#include "core/device/method_channel_quib_udid.h"

namespace {

std::shared_ptr<QuibUdidPlatform>& current() {
    static std::shared_ptr<QuibUdidPlatform> platform;
    return platform;
}

} // namespace

std::shared_ptr<QuibUdidPlatform> QuibUdidPlatform::instance() {
    if (!current()) {
        current() = std::make_shared<MethodChannelQuibUdid>();
    }
    return current();
}

void QuibUdidPlatform::setInstance(std::shared_ptr<QuibUdidPlatform> platform) {
    current() = std::move(platform);
}
