#pragma once

#include <QCoroTask>
#include <QObject>

#include <memory>

// One report of the capture detection.
struct CaptureSnapshot {
    // A screenshot was just taken.
    bool screenshotTaken = false;
    // A screen recording is running.
    bool recordingActive = false;
};

// The operating system's screenshot prevention for the application's window.
// Calls may throw std::exception when the platform refuses.
class ScreenCaptureFacility : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the platform really keeps the window out of captures.
    virtual bool osEnforced() const = 0;

    virtual QCoro::Task<void> preventCapture() = 0;
    virtual QCoro::Task<void> allowCapture() = 0;
    virtual QCoro::Task<void> startScreenshotListening() = 0;
    virtual QCoro::Task<void> stopScreenshotListening() = 0;
    virtual QCoro::Task<void> startScreenRecordingListening() = 0;
    virtual QCoro::Task<void> stopScreenRecordingListening() = 0;

    // The facility of this platform.
    static std::shared_ptr<ScreenCaptureFacility> forPlatform();

signals:
    // The capture event stream.
    void captured(const CaptureSnapshot& snapshot);
    void streamFailed(const QString& error);
    void streamClosed();
};
