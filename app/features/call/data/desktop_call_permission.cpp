#include "features/call/data/desktop_call_permission.h"

#include "core/logging/dev_log.h"

#include <exception>

DesktopCallPermission::DesktopCallPermission(std::shared_ptr<AppSettingsOpener> opener)
    : opener_(std::move(opener)) {
}

QCoro::Task<MediaAccess> DesktopCallPermission::request(CallDevice device) {
    devLog(callDeviceName(device) +
               QStringLiteral(": no prompt on this platform — WebRTC asks the OS"),
           QLatin1String(logName));
    co_return MediaAccess::granted;
}

QCoro::Task<void> DesktopCallPermission::openSettings() {
    const std::shared_ptr<AppSettingsOpener> opener = opener_;
    bool opened = false;
    try {
        QCoro::Task<bool> opening = opener->open();
        opened = co_await opening;
    } catch (const std::exception& error) {
        devLog(QStringLiteral("opening app settings failed: ") + QString::fromUtf8(error.what()),
               QLatin1String(logName));
        co_return;
    }
    if (!opened) {
        devLog(QStringLiteral("app settings screen did not open"), QLatin1String(logName));
    }
}
