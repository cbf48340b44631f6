#pragma once

#include "utils/screen_capture/screen_capture_facility.h"

#include <QStringList>

// A capture facility that only writes down what it was asked: "off" (capture prevented)
// and "on" (allowed again); listening calls are left out.
class RecordingCaptureFacility : public ScreenCaptureFacility {
public:
    bool osEnforced() const override { return true; }
    QCoro::Task<void> preventCapture() override { return note(QStringLiteral("off")); }
    QCoro::Task<void> allowCapture() override { return note(QStringLiteral("on")); }
    QCoro::Task<void> startScreenshotListening() override { return note({}); }
    QCoro::Task<void> stopScreenshotListening() override { return note({}); }
    QCoro::Task<void> startScreenRecordingListening() override { return note({}); }
    QCoro::Task<void> stopScreenRecordingListening() override { return note({}); }

    QStringList calls;

private:
    QCoro::Task<void> note(QString call) {
        if (!call.isEmpty()) {
            calls << call;
        }
        co_return;
    }
};
