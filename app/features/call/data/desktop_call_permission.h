#pragma once

#include "features/call/data/app_settings_opener.h"
#include "features/call/domain/repositories/call_permission.h"

#include <memory>

// The desktop permission service: nothing is prompted here, the operating system asks when
// the media stack first opens a device (a refusal there fails the call or the video upgrade).
class DesktopCallPermission final : public CallPermission {
public:
    static constexpr char logName[] = "CallPermission";

    explicit DesktopCallPermission(
        std::shared_ptr<AppSettingsOpener> opener = std::make_shared<NoAppSettingsPage>());

    QCoro::Task<MediaAccess> request(CallDevice device) override;
    QCoro::Task<void> openSettings() override;

private:
    std::shared_ptr<AppSettingsOpener> opener_;
};
