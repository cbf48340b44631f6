#include "core/device/quib_udid_platform.h"

#include "core/device/method_channel_quib_udid.h"

namespace {

std::shared_ptr<QuibUdidPlatform>& currentQuibUdidPlatform() {
    static std::shared_ptr<QuibUdidPlatform> platform;
    return platform;
}

} // namespace

std::shared_ptr<QuibUdidPlatform> QuibUdidPlatform::instance() {
    if (!currentQuibUdidPlatform()) {
        currentQuibUdidPlatform() = std::make_shared<MethodChannelQuibUdid>();
    }
    return currentQuibUdidPlatform();
}

void QuibUdidPlatform::setInstance(std::shared_ptr<QuibUdidPlatform> platform) {
    currentQuibUdidPlatform() = std::move(platform);
}
