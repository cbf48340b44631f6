#pragma once

#include "utils/screen_capture/screen_capture_facility.h"

// Platforms that cannot keep a window out of screenshots or report captures
// (X11 and Wayland desktops): every call succeeds without effect, no event
// ever arrives, and osEnforced() says so.
class NoOpScreenCaptureFacility : public ScreenCaptureFacility {
    Q_OBJECT
public:
    using ScreenCaptureFacility::ScreenCaptureFacility;

    bool osEnforced() const override { return false; }
    QCoro::Task<void> preventCapture() override;
    QCoro::Task<void> allowCapture() override;
    QCoro::Task<void> startScreenshotListening() override;
    QCoro::Task<void> stopScreenshotListening() override;
    QCoro::Task<void> startScreenRecordingListening() override;
    QCoro::Task<void> stopScreenRecordingListening() override;
};
