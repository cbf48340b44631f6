/*
 * Switches capture protection on and off through a facility and reports captures while it is on.
 * Public calls pass through enqueue(), which chains them by tickets so that each starts after the
 * one before has finished. The run functions then change blocked_ and call the facility through
 * guarded(), which logs a failure and lets the next step go ahead. Facility signals reach
 * handleSnapshot(), which decides whether the current callback runs.
 */
#include "utils/screen_capture/screen_capture_guard.h"

#include "core/logging/dev_log.h"
#include "utils/screen_capture/screen_capture_facility.h"

#include <QThread>

#include <exception>

namespace {

const QString kScreenCaptureGuardLogName = QStringLiteral("ScreenCaptureGuard");

QString flagScreenCaptureGuard(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

ScreenCaptureGuard::ScreenCaptureGuard(std::shared_ptr<ScreenCaptureFacility> facility,
                                       QObject* parent)
    : QObject(parent), facility_(std::move(facility)) {
}

// The facility is shared and may outlive the guard, so the handlers are cut while the members they
// use still exist.
ScreenCaptureGuard::~ScreenCaptureGuard() {
    for (const QMetaObject::Connection& connection : subscription_) {
        disconnect(connection);
    }
}

ScreenCaptureGuard& ScreenCaptureGuard::instance() {
    // Never deleted, so its destructor does not run during static destruction at exit.
    static auto* guard = new ScreenCaptureGuard(ScreenCaptureFacility::forPlatform());
    return *guard;
}

// Whether the call is ignored is decided when its turn comes. For block, release, block in quick
// succession, the third call finds blocked_ false again and takes effect.
QCoro::Task<void> ScreenCaptureGuard::block(CaptureCallback onCapture) {
    return enqueue([this, onCapture] { return runBlock(onCapture); });
}

QCoro::Task<void> ScreenCaptureGuard::release() {
    return enqueue([this] { return runRelease(); });
}

QCoro::Task<void> ScreenCaptureGuard::releaseStaleBlock() {
    return enqueue([this] { return runReleaseStaleBlock(); });
}

QCoro::Task<void> ScreenCaptureGuard::enqueue(std::function<QCoro::Task<void>()> operation) {
    Q_ASSERT(QThread::currentThread() == thread());
    auto mine = std::make_shared<Ticket>();
    // The new ticket takes its place before any suspension, so the next caller waits for this
    // operation. Each ticket is swapped out once and so gets at most one waiter.
    const std::shared_ptr<Ticket> before = std::exchange(pending_, mine);
    if (before && !before->done) {
        struct TurnAwaiter {
            std::shared_ptr<Ticket> ticket;
            bool await_ready() const noexcept { return ticket->done; }
            void await_suspend(std::coroutine_handle<> handle) {
                ticket->waiters.push_back(handle);
            }
            void await_resume() const noexcept {}
        };
        TurnAwaiter turn{before};
        co_await turn;
    }
    // Nothing may escape here: without the lines after the handlers, the ticket would stay open
    // and later operations would wait for ever.
    try {
        auto run = operation();
        co_await run;
    } catch (const std::exception& e) {
        devLog(QStringLiteral("operation failed: ") + QString::fromUtf8(e.what()),
               kScreenCaptureGuardLogName);
    } catch (...) {
        devLog(QStringLiteral("operation failed"), kScreenCaptureGuardLogName);
    }
    // Set before the waiters resume, since resume() runs them right here until they next suspend
    // or end. The list is moved to a local first, so it does not depend on the ticket during those
    // calls.
    mine->done = true;
    const std::vector<std::coroutine_handle<>> waiters = std::move(mine->waiters);
    for (std::coroutine_handle<> waiter : waiters) {
        waiter.resume();
    }
}

QCoro::Task<void> ScreenCaptureGuard::guarded(QString verb,
                                              std::function<QCoro::Task<void>()> step) {
    QString error;
    try {
        auto run = step();
        co_await run;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("unknown error");
    }
    // Tests for null, not empty: an exception with an empty message gives an empty but non-null
    // string and is still logged.
    if (!error.isNull()) {
        devLog(QStringLiteral("failed to %1 screen capture: %2").arg(verb, error),
               kScreenCaptureGuardLogName);
    }
}

QString ScreenCaptureGuard::enforcedText() const {
    return QStringLiteral("os-enforced: ") + flagScreenCaptureGuard(facility_->osEnforced());
}

QCoro::Task<void> ScreenCaptureGuard::runBlock(CaptureCallback onCapture) {
    if (blocked_) {
        co_return;
    }
    // Records the request, not its success. It stays true when the facility refuses, so a later
    // release still restores capture and stops detection.
    blocked_ = true;
    devLog(QStringLiteral("blocking screen capture for the visible conversation (%1)")
               .arg(enforcedText()),
           kScreenCaptureGuardLogName);
    auto off = guarded(QStringLiteral("block"), [this] { return facility_->preventCapture(); });
    co_await off;
    auto detect = guarded(QStringLiteral("start detection for"),
                          [this, onCapture] { return startDetection(onCapture); });
    co_await detect;
}

QCoro::Task<void> ScreenCaptureGuard::runRelease() {
    if (!blocked_) {
        co_return;
    }
    // Cleared before the first await, so isBlocked() is already false while capture is being
    // restored.
    blocked_ = false;
    devLog(QStringLiteral("restoring screen capture"), kScreenCaptureGuardLogName);
    auto on = guarded(QStringLiteral("restore"), [this] { return facility_->allowCapture(); });
    co_await on;
    auto stop = guarded(QStringLiteral("stop detection for"), [this] { return stopDetection(); });
    co_await stop;
}

// Does not check blocked_ as runRelease() does: the flag starts false in each process and says
// nothing about an earlier one.
QCoro::Task<void> ScreenCaptureGuard::runReleaseStaleBlock() {
    blocked_ = false;
    devLog(QStringLiteral("clearing any capture block left by a previous run"),
           kScreenCaptureGuardLogName);
    auto on = guarded(QStringLiteral("restore"), [this] { return facility_->allowCapture(); });
    co_await on;
}

QCoro::Task<void> ScreenCaptureGuard::startDetection(CaptureCallback onCapture) {
    // Callback, flag and connections are ready before listening starts, so an event that arrives
    // during the start is handled.
    onCapture_ = std::move(onCapture);
    recordingSeen_ = false;
    ensureSubscribed();
    auto screenshots = facility_->startScreenshotListening();
    co_await screenshots;
    auto recordings = facility_->startScreenRecordingListening();
    co_await recordings;
}

QCoro::Task<void> ScreenCaptureGuard::stopDetection() {
    // Cleared first, so events that arrive while listening stops are dropped. The connections stay
    // for the next block.
    onCapture_ = nullptr;
    recordingSeen_ = false;
    auto screenshots = facility_->stopScreenshotListening();
    co_await screenshots;
    auto recordings = facility_->stopScreenRecordingListening();
    co_await recordings;
}

void ScreenCaptureGuard::ensureSubscribed() {
    if (!subscription_.empty()) {
        return;
    }
    ScreenCaptureFacility* facility = facility_.get();
    subscription_.push_back(connect(facility, &ScreenCaptureFacility::captured, this,
                                    [this](const CaptureSnapshot& s) { handleSnapshot(s); }));
    subscription_.push_back(
        connect(facility, &ScreenCaptureFacility::streamFailed, this, [](const QString& error) {
            devLog(QStringLiteral("capture detection stream failed: ") + error,
                   kScreenCaptureGuardLogName);
        }));
    subscription_.push_back(connect(facility, &ScreenCaptureFacility::streamClosed, this, [this] {
        devLog(QStringLiteral("capture detection stream closed"), kScreenCaptureGuardLogName);
        for (const QMetaObject::Connection& connection : subscription_) {
            disconnect(connection);
        }
        // An empty list makes the next startDetection() connect again.
        subscription_.clear();
    }));
}

void ScreenCaptureGuard::handleSnapshot(const CaptureSnapshot& snapshot) {
    if (!onCapture_) {
        return;
    }
    // A recording counts when it begins, not in each report. Reports of active, active, inactive,
    // active run the callback at the first and the fourth.
    const bool recordingStarted = snapshot.recordingActive && !recordingSeen_;
    // Updated before the early return, so the end of a recording is remembered and the next one
    // counts as new.
    recordingSeen_ = snapshot.recordingActive;
    if (!snapshot.screenshotTaken && !recordingStarted) {
        return;
    }
    devLog(QStringLiteral("capture detected while protected (screenshot: %1, recording started: "
                          "%2, %3)")
               .arg(flagScreenCaptureGuard(snapshot.screenshotTaken),
                    flagScreenCaptureGuard(recordingStarted), enforcedText()),
           kScreenCaptureGuardLogName);
    // The callback may lead to stopDetection(), which clears onCapture_; the copy keeps the
    // running function alive.
    const CaptureCallback callback = onCapture_;
    callback();
}
