/*
 * Grants a device request at once and forwards the settings request to the opener, turning its
 * failures into log lines.
 */
#include "features/call/data/desktop_call_permission.h"

#include "core/logging/dev_log.h"

#include <exception>

DesktopCallPermission::DesktopCallPermission(std::shared_ptr<AppSettingsOpener> opener)
    : opener_(std::move(opener)) {
}

QCoro::Task<MediaAccess> DesktopCallPermission::request(CallDevice device) {
    devLogAs<DesktopCallPermission>(
        callDeviceName(device) +
        QStringLiteral(": no prompt on this platform — WebRTC asks the OS"));
    co_return MediaAccess::granted;
}

QCoro::Task<void> DesktopCallPermission::openSettings() {
    // The local copy keeps the opener alive while the await is suspended, even if this object is
    // destroyed meanwhile.
    const std::shared_ptr<AppSettingsOpener> opener = opener_;
    bool opened = false;
    try {
        QCoro::Task<bool> opening = opener->open();
        opened = co_await opening;
    } catch (const std::exception& error) {
        // A std::exception ends here as a log line; the caller gets no sign of it.
        devLogAs<DesktopCallPermission>(QStringLiteral("opening app settings failed: ") +
                                        QString::fromUtf8(error.what()));
        co_return;
    }
    if (!opened) {
        devLogAs<DesktopCallPermission>(QStringLiteral("app settings screen did not open"));
    }
}
