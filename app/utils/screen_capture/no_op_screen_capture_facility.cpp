/*
 * Provides capture control that does nothing, and the factory that selects it. Each operation is a
 * coroutine with a lone co_return, so its task is already finished when the caller gets it and
 * awaiting it does not suspend.
 */
#include "utils/screen_capture/no_op_screen_capture_facility.h"

QCoro::Task<void> NoOpScreenCaptureFacility::preventCapture() {
    co_return;
}

QCoro::Task<void> NoOpScreenCaptureFacility::allowCapture() {
    co_return;
}

QCoro::Task<void> NoOpScreenCaptureFacility::startScreenshotListening() {
    co_return;
}

QCoro::Task<void> NoOpScreenCaptureFacility::stopScreenshotListening() {
    co_return;
}

QCoro::Task<void> NoOpScreenCaptureFacility::startScreenRecordingListening() {
    co_return;
}

QCoro::Task<void> NoOpScreenCaptureFacility::stopScreenRecordingListening() {
    co_return;
}

std::shared_ptr<ScreenCaptureFacility> ScreenCaptureFacility::forPlatform() {
    // No platform this builds on can exclude a window from capture yet.
    return std::make_shared<NoOpScreenCaptureFacility>();
}
