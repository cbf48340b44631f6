#pragma once

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

class ScreenCaptureFacility;
struct CaptureSnapshot;

// The one switch that keeps the window out of screenshots and recordings
// while a confidential conversation is visible, and reports capture attempts
// meanwhile. Operations run one at a time in call order; none fails towards
// the caller (errors are logged). Used on the UI thread.
class ScreenCaptureGuard : public QObject {
    Q_OBJECT
public:
    using CaptureCallback = std::function<void()>;

    explicit ScreenCaptureGuard(std::shared_ptr<ScreenCaptureFacility> facility,
                                QObject* parent = nullptr);
    ~ScreenCaptureGuard() override;

    // The process-wide guard over this platform's facility.
    static ScreenCaptureGuard& instance();

    // Turns capture off and detection on; `onCapture` runs once per screenshot
    // or newly started recording. Ignored (callback too) while already blocked.
    QCoro::Task<void> block(CaptureCallback onCapture);
    // Turns capture back on and detection off; nothing when not blocked.
    QCoro::Task<void> release();
    // Turns capture on whatever this run did: a block of an earlier run that
    // ended abruptly may still be in force.
    QCoro::Task<void> releaseStaleBlock();

    bool isBlocked() const { return blocked_; }

private:
    struct Ticket {
        bool done = false;
        std::vector<std::coroutine_handle<>> waiters;
    };

    QCoro::Task<void> enqueue(std::function<QCoro::Task<void>()> operation);
    QCoro::Task<void> guarded(QString verb, std::function<QCoro::Task<void>()> step);
    QCoro::Task<void> runBlock(CaptureCallback onCapture);
    QCoro::Task<void> runRelease();
    QCoro::Task<void> runReleaseStaleBlock();
    QCoro::Task<void> startDetection(CaptureCallback onCapture);
    QCoro::Task<void> stopDetection();
    void ensureSubscribed();
    void handleSnapshot(const CaptureSnapshot& snapshot);
    QString enforcedText() const;

    std::shared_ptr<ScreenCaptureFacility> facility_;
    std::shared_ptr<Ticket> pending_;
    bool blocked_ = false;
    CaptureCallback onCapture_;
    bool recordingSeen_ = false;
    std::vector<QMetaObject::Connection> subscription_;
};
