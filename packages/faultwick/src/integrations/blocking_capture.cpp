/*
 * Turns the end of a capture coroutine into something a plain function can wait for. drive() runs
 * the capture and sets a flag in a shared block. run() waits for that flag in a local event loop
 * on the UI thread, or on a condition variable from another thread; without an application it
 * doesn't wait.
 */
#include "integrations/blocking_capture.h"

#include "integrations/integration_capture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace faultwick {

namespace {

// Owned jointly by run() and drive(): after a time-out run() returns while the capture may still
// be going, and its late finish still needs the mutex and flag.
struct Shared {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    // Set only while the UI thread waits in it; touched only on the UI thread.
    QPointer<QEventLoop> loop;
};

QCoro::Task<void> drive(BlockingCapture::Capture capture, std::shared_ptr<Shared> shared) {
    try {
        co_await capture();
    } catch (...) {
        // A capture contains its own failures; nothing more can be done for a dying process.
    }
    {
        std::lock_guard lock(shared->mutex);
        shared->done = true;
    }
    shared->finished.notify_all();
    if (shared->loop) {
        shared->loop->quit();
    }
}

bool isDone(Shared& shared) {
    std::lock_guard lock(shared.mutex);
    return shared.done;
}

} // namespace

bool BlockingCapture::run(Capture capture, std::chrono::milliseconds limit) {
    auto shared = std::make_shared<Shared>();
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        // With no event loop to resume it, the capture counts as finished only if it completes
        // before drive() returns.
        drive(std::move(capture), shared);
        return isDone(*shared);
    }
    if (IntegrationCapture::onUiThread()) {
        drive(std::move(capture), shared);
        if (isDone(*shared)) {
            return true;
        }
        QEventLoop loop;
        shared->loop = &loop;
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        // A capture ending after the time-out then finds no loop to quit.
        shared->loop = nullptr;
        return isDone(*shared);
    }
    QMetaObject::invokeMethod(
        application, [capture = std::move(capture), shared]() { drive(capture, shared); },
        Qt::QueuedConnection);
    std::unique_lock lock(shared->mutex);
    // The predicate returns at once if the capture finished before the wait began, and ignores
    // spurious wake-ups.
    return shared->finished.wait_for(lock, limit, [&shared] { return shared->done; });
}

} // namespace faultwick
