#pragma once

#include "screen_capture_access.h"

#include <QString>

// Screen capture on X11 and Wayland desktops: there is no lasting permission
// to check or ask for (X11 lets any client read the screen; on Wayland the
// desktop portal asks the user when a capture starts), so both calls answer
// the configured value and nobody is prompted here.
class DesktopScreenCaptureAccess : public ScreenCaptureAccess {
public:
    explicit DesktopScreenCaptureAccess(bool granted) : granted_(granted) {}

    // VELMORA_SCREEN_CAPTURE_ACCESS "granted" or "denied" when set; otherwise
    // granted, except on the headless platforms "offscreen" and "minimal",
    // which have no screen to record.
    static bool grantedByDefault(const QString& platformName);
    static DesktopScreenCaptureAccess fromEnvironment(const QString& platformName);

    bool hasAccess() override { return granted_; }
    bool requestAccess() override { return granted_; }

private:
    bool granted_;
};
