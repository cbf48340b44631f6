/*
 * Drives ScreenCaptureGuard against a fake platform and checks the calls it makes, their order,
 * its log lines and the callbacks it fires. FakeFacility records each operation under a short name
 * and can refuse it or hold it open with a Gate; emitSnapshot() plays the platform's capture
 * events. A block makes three calls, off, shots+ and recs+, and a release makes their three
 * counterparts. The tests rely on that sequence to show that operations neither repeat, overlap
 * nor stop at a failure.
 */
#include "dev_log_capture.h"
#include "utils/screen_capture/no_op_screen_capture_facility.h"
#include "utils/screen_capture/screen_capture_guard.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Lets a test hold a facility call open until it says so.
class Gate : public QObject {
    Q_OBJECT
signals:
    // Emitted by hand in a test; a step that is waiting at that moment goes on.
    void opened();
};

// Stands in for the platform. Only switching capture off or on can be made to fail; the four
// listening calls always pass false.
class FakeFacility : public ScreenCaptureFacility {
public:
    bool osEnforced() const override { return true; }
    QCoro::Task<void> preventCapture() override { return step(QStringLiteral("off"), failOff); }
    QCoro::Task<void> allowCapture() override { return step(QStringLiteral("on"), failOn); }
    QCoro::Task<void> startScreenshotListening() override {
        return step(QStringLiteral("shots+"), false);
    }
    QCoro::Task<void> stopScreenshotListening() override {
        return step(QStringLiteral("shots-"), false);
    }
    QCoro::Task<void> startScreenRecordingListening() override {
        return step(QStringLiteral("recs+"), false);
    }
    QCoro::Task<void> stopScreenRecordingListening() override {
        return step(QStringLiteral("recs-"), false);
    }

    void emitSnapshot(bool screenshot, bool recording) {
        emit captured(CaptureSnapshot{screenshot, recording});
    }

    QStringList calls;
    bool failOff = false;
    bool failOn = false;
    // When set, calls wait for the gate to open before they finish.
    Gate* gate = nullptr;
    VirtualTimeSource time;

private:
    // The name is taken by value because the coroutine can be suspended after its caller's
    // temporary is gone.
    QCoro::Task<void> step(QString name, bool fail) {
        // Recorded before any wait or failure, so calls lists the operations that were started,
        // including refused or unfinished ones.
        calls << name;
        // Read anew in each call: clearing the pointer frees later calls from waiting.
        if (gate) {
            auto wait = waitForSignal(gate, &Gate::opened, time, -1);
            co_await wait;
        }
        if (fail) {
            throw std::runtime_error("refused by the platform");
        }
    }
};

// The facility is declared before the guard because members are initialised in that order and the
// guard takes it in its constructor. The test keeps its own share of it to inspect calls and emit
// events.
class ScreenCaptureGuardTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeFacility> facility = std::make_shared<FakeFacility>();
    ScreenCaptureGuard guard{facility};
    DevLogCapture log;
    int firstCalls = 0;
    int secondCalls = 0;
    std::function<void()> first = [this] { ++firstCalls; };
    std::function<void()> second = [this] { ++secondCalls; };

    // Its ASSERT leaves only this helper, not the test that called it, so the test's later checks
    // still run after a timeout.
    void run(QCoro::Task<void> task) { ASSERT_TRUE(runTask(std::move(task), 5000).has_value()); }
};

TEST_F(ScreenCaptureGuardTest, ASecondBlockIsIgnoredCallbackAndAll) {
    run(guard.block(first));
    run(guard.block(second));
    facility->emitSnapshot(true, false);

    EXPECT_EQ(facility->calls, (QStringList{"off", "shots+", "recs+"}));
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_TRUE(guard.isBlocked());
}

TEST_F(ScreenCaptureGuardTest, ReleaseUndoesABlockOnceAndOtherwiseDoesNothing) {
    // A release with no block before it must not reach the platform at all.
    run(guard.release());
    EXPECT_TRUE(facility->calls.isEmpty());

    run(guard.block(first));
    run(guard.release());
    run(guard.release());

    EXPECT_EQ(facility->calls, (QStringList{"off", "shots+", "recs+", "on", "shots-", "recs-"}));
    EXPECT_FALSE(guard.isBlocked());
    // After the release even a snapshot with both flags set must not reach the callback.
    facility->emitSnapshot(true, true);
    EXPECT_EQ(firstCalls, 0);
}

TEST_F(ScreenCaptureGuardTest, PlatformFailuresAreLoggedAndTheRestStillRuns) {
    facility->failOff = true;
    facility->failOn = true;
    run(guard.block(first));
    run(guard.release());

    // The refused off is followed by both listeners, and the block still counts as one to undo:
    // release goes through all three of its calls although on is refused too.
    EXPECT_EQ(facility->calls, (QStringList{"off", "shots+", "recs+", "on", "shots-", "recs-"}));
    EXPECT_EQ(
        log.lines.filter("ScreenCaptureGuard: failed to block screen capture: refused").size(), 1);
    EXPECT_EQ(
        log.lines.filter("ScreenCaptureGuard: failed to restore screen capture: refused").size(),
        1);
}

TEST_F(ScreenCaptureGuardTest, CallsBackForEachScreenshotAndEachNewRecording) {
    run(guard.block(first));
    // A screenshot counts in each event, a recording only when it changes from false to true. So
    // the second {false, true} adds nothing, while the one after a stop raises the count from 2 to
    // 3.
    const struct {
        bool screenshot;
        bool recording;
        int callsAfter;
    } events[] = {
        {false, true, 1},                    // recording starts
        {false, true, 1},                    // still recording
        {true, true, 2},                     // screenshot during it
        {false, false, 2},                   // recording stops
        {false, false, 2}, {false, true, 3}, // starts again
        {true, false, 4},  {true, false, 5},
    };
    for (const auto& e : events) {
        facility->emitSnapshot(e.screenshot, e.recording);
        EXPECT_EQ(firstCalls, e.callsAfter);
    }
    EXPECT_TRUE(
        log.lines.contains("ScreenCaptureGuard: capture detected while protected "
                           "(screenshot: false, recording started: true, os-enforced: true)"));
}

TEST_F(ScreenCaptureGuardTest, StaleBlockReleaseTurnsCaptureOnEvenWhenNeverBlocked) {
    // Unlike release(), which does nothing here, this calls the platform without a block by this
    // guard. It only allows capture again and stops no listeners.
    run(guard.releaseStaleBlock());
    EXPECT_EQ(facility->calls, QStringList{"on"});
    EXPECT_TRUE(log.lines.contains(
        "ScreenCaptureGuard: clearing any capture block left by a previous run"));
}

TEST_F(ScreenCaptureGuardTest, OperationsRunInCallOrderWhileThePlatformIsSlow) {
    Gate gate;
    facility->gate = &gate;
    // Switching quickly between two confidential conversations.
    TaskResult<void> blockA(guard.block(first));
    TaskResult<void> releaseA(guard.release());
    TaskResult<void> blockB(guard.block(second));
    EXPECT_EQ(facility->calls, QStringList{"off"});

    // Each opening lets exactly the one waiting platform call finish.
    for (int i = 0; i < 20 && !blockB.isDone(); ++i) {
        emit gate.opened();
    }

    EXPECT_TRUE(blockA.isDone() && releaseA.isDone());
    // Release A runs in full between the two blocks. Had block B been checked when it was
    // requested, it could have been dropped as a second block.
    EXPECT_EQ(facility->calls, (QStringList{"off", "shots+", "recs+", "on", "shots-", "recs-",
                                            "off", "shots+", "recs+"}));
    EXPECT_TRUE(guard.isBlocked());
    // The gate is a local of this test and the facility outlives it, so the pointer must not stay
    // behind.
    facility->gate = nullptr;
    facility->emitSnapshot(true, false);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(ScreenCaptureGuardTest, AClosedEventStreamIsListenedToAgainOnTheNextBlock) {
    run(guard.block(first));
    emit facility->streamClosed();
    EXPECT_TRUE(log.lines.contains("ScreenCaptureGuard: capture detection stream closed"));
    facility->emitSnapshot(true, false);
    // The snapshot comes while the guard still holds its block, but the closed stream has ended
    // the listening.
    EXPECT_EQ(firstCalls, 0);

    // A block on top of a block is ignored, so the release has to come first for the next one to
    // listen again.
    run(guard.release());
    run(guard.block(second));
    facility->emitSnapshot(true, false);
    EXPECT_EQ(secondCalls, 1);
}

TEST(NoOpScreenCaptureFacility, LogsThatNothingIsEnforced) {
    DevLogCapture log;
    ScreenCaptureGuard guard(std::make_shared<NoOpScreenCaptureFacility>());
    ASSERT_TRUE(runTask(guard.block([] {}), 5000).has_value());
    ASSERT_TRUE(runTask(guard.release(), 5000).has_value());

    // Compares the entire log, so an additional line, such as a failure from one of the no-op
    // calls, would break it.
    EXPECT_EQ(log.lines, (QStringList{"ScreenCaptureGuard: blocking screen capture for the visible "
                                      "conversation (os-enforced: false)",
                                      "ScreenCaptureGuard: restoring screen capture"}));
}

} // namespace

#include "screen_capture_guard_test.moc"
