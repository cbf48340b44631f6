/*
 * Decides once, when the object is built, whether screen capture counts as granted. The
 * environment variable wins over the default derived from the platform name.
 */
#include "desktop_screen_capture_access.h"

#include <QDebug>

bool DesktopScreenCaptureAccess::grantedByDefault(const QString& platformName) {
    return platformName != QLatin1String("offscreen") && platformName != QLatin1String("minimal");
}

DesktopScreenCaptureAccess
DesktopScreenCaptureAccess::fromEnvironment(const QString& platformName) {
    const QString configured = qEnvironmentVariable("VELMORA_SCREEN_CAPTURE_ACCESS");
    // The match is exact and case-sensitive: "Granted" is reported with a warning and then treated
    // as if unset, while an empty value falls through silently.
    if (configured == QLatin1String("granted")) {
        return DesktopScreenCaptureAccess(true);
    }
    if (configured == QLatin1String("denied")) {
        return DesktopScreenCaptureAccess(false);
    }
    if (!configured.isEmpty()) {
        qWarning().noquote() << "[DesktopScreenCaptureAccess] ignoring"
                             << "VELMORA_SCREEN_CAPTURE_ACCESS=" + configured
                             << "(use granted or denied)";
    }
    return DesktopScreenCaptureAccess(grantedByDefault(platformName));
}
