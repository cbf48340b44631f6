/*
 * Checks when the scheduler starts a drain: on a resume, and on a change from offline to online.
 * The probe tests count runs on a virtual clock, so a drain can be held open and then ended by
 * advancing the time; the last test sends real posts through UploadFixture. A trigger that arrives
 * during a drain is dropped, and a failed drain is logged and leaves the scheduler ready for the
 * next trigger.
 */
#include "transport/remote_drain_scheduler.h"

#include "log_capture.h"
#include "upload_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace faultwick::test {
namespace {

// A drain operation that counts its runs and, when `holdMs` is set, takes that long on
// virtual time.
class DrainProbe {
public:
    explicit DrainProbe(VirtualTimeSource& clock) : clock_(clock) {}

    RemoteDrainScheduler::DrainOperation operation() {
        // The function captures this, so the probe must outlive any use of the operation.
        return [this]() -> QCoro::Task<void> { return run(); };
    }

    int runs = 0;
    std::int64_t holdMs = 0;
    bool fail = false;

private:
    QCoro::Task<void> run() {
        // Counted before the wait and the throw, so held and failing drains are counted too.
        ++runs;
        // With holdMs at zero the run never suspends, so a test need not advance the clock.
        if (holdMs > 0) {
            co_await delay(clock_, holdMs);
        }
        if (fail) {
            throw std::runtime_error("drain exploded");
        }
    }

    VirtualTimeSource& clock_;
};

class RemoteDrainSchedulerTest : public ::testing::Test {
protected:
    VirtualTimeSource clock;
    // The declaration order matters: the probe refers to the clock and the scheduler's operation
    // to the probe, and destruction runs in reverse.
    DrainProbe probe{clock};
    RemoteDrainScheduler scheduler{probe.operation()};
};

TEST_F(RemoteDrainSchedulerTest, OnlyTheResumedStateTriggersADrain) {
    LogCapture logs;
    for (Qt::ApplicationState state :
         {Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationSuspended}) {
        scheduler.didChangeAppLifecycleState(state);
    }
    EXPECT_EQ(probe.runs, 0);

    scheduler.didChangeAppLifecycleState(Qt::ApplicationActive);
    EXPECT_EQ(probe.runs, 1);
    scheduler.onResumed();
    EXPECT_EQ(probe.runs, 2);
    // One line comes from the active state and one from the direct call; the other three states
    // log nothing.
    EXPECT_EQ(logs.lines(),
              QStringList(2, "faultwick.transport.retry FINE report.retry.trigger reason=resume"));
}

TEST_F(RemoteDrainSchedulerTest, OnlyAReturnFromOfflineTriggersADrain) {
    struct Step {
        bool online;
        int runsAfter;
    };
    // The first report says online: the scheduler assumed that already.
    const Step steps[] = {{true, 0}, {true, 0}, {false, 0}, {false, 0},
                          {true, 1}, {true, 1}, {false, 1}, {true, 2}};
    LogCapture logs;
    for (const Step& step : steps) {
        scheduler.onConnectivityChanged(step.online);
        // The count rises only on a step from offline to online: to 1 at the fifth report and to 2
        // at the eighth.
        EXPECT_EQ(probe.runs, step.runsAfter);
        EXPECT_EQ(scheduler.wasOnline(), step.online);
    }
    EXPECT_EQ(logs.lines(), QStringList(2, "faultwick.transport.retry FINE "
                                           "report.retry.trigger reason=connectivity"));
}

TEST_F(RemoteDrainSchedulerTest, TriggersDuringADrainAreDropped) {
    probe.holdMs = 1000;
    scheduler.onResumed();
    EXPECT_TRUE(scheduler.isDraining());

    scheduler.onResumed();
    // Offline then online would start a drain if none were running; here only the remembered state
    // changes.
    scheduler.onConnectivityChanged(false);
    scheduler.onConnectivityChanged(true);
    EXPECT_EQ(probe.runs, 1);
    EXPECT_TRUE(scheduler.wasOnline()) << "connectivity is followed even while draining";

    clock.advance(1000);
    EXPECT_FALSE(scheduler.isDraining());
    EXPECT_EQ(probe.runs, 1) << "dropped, not queued";

    scheduler.onResumed();
    EXPECT_EQ(probe.runs, 2);
}

TEST_F(RemoteDrainSchedulerTest, AFailingDrainIsLoggedAndDoesNotBlockTheNext) {
    probe.fail = true;
    LogCapture logs;

    scheduler.onResumed();

    // The draining state must end after a failure too, otherwise the second onResumed() would be
    // dropped.
    EXPECT_FALSE(scheduler.isDraining());
    const QList<LogRecord> failures = logs.startingWith("report.retry.drain.fail");
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].message, "report.retry.drain.fail reason=drain exploded");
    EXPECT_EQ(failures[0].level, LogLevel::Warning);
    scheduler.onResumed();
    EXPECT_EQ(probe.runs, 2);
}

TEST_F(RemoteDrainSchedulerTest, OutlivingTheSchedulerIsSafe) {
    probe.holdMs = 1000;
    auto shortLived = std::make_unique<RemoteDrainScheduler>(probe.operation());
    shortLived->onResumed();
    // The drain is still suspended here, so advancing the clock resumes it after its scheduler is
    // gone.
    shortLived.reset();
    clock.advance(1000);
    EXPECT_EQ(probe.runs, 1);
}

// The scheduler wired to a real transport and loopback collector.
using DrainSchedulingTest = UploadFixture;

TEST_F(DrainSchedulingTest, ResumeAndReturningNetworkDeliverWhatFailedEarlier) {
    // The lambda holds its own shared pointer, which keeps the transport alive as long as the
    // operation exists.
    RemoteDrainScheduler scheduler(
        [transport = transport]() -> QCoro::Task<void> { return transport->drainPending(); });
    // A trigger can return before the posts are answered, so the store is checked only after the
    // drain has ended.
    const auto settle = [&scheduler] {
        return spinUntil([&scheduler] { return !scheduler.isDraining(); });
    };

    status = 500;
    const ReportEvent offlineEvent = errorEvent("E", "while offline");
    capture(offlineEvent);
    // Going offline starts no drain, but without it the later online report would not be a change.
    scheduler.onConnectivityChanged(false);
    EXPECT_EQ(unsentIds(), QStringList{offlineEvent.eventId.value()});

    status = 200;
    scheduler.onConnectivityChanged(true);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(unsentIds().isEmpty());

    status = 503;
    const ReportEvent backgroundEvent = errorEvent("E", "in background");
    capture(backgroundEvent);
    scheduler.didChangeAppLifecycleState(Qt::ApplicationInactive);
    ASSERT_TRUE(settle());
    EXPECT_EQ(unsentIds(), QStringList{backgroundEvent.eventId.value()});

    status = 201;
    scheduler.didChangeAppLifecycleState(Qt::ApplicationActive);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(unsentIds().isEmpty());
    // Each event is posted twice, first live and refused, then by a drain. The second drain does
    // not repeat the event delivered by the first.
    EXPECT_EQ(postedIds(),
              QStringList({offlineEvent.eventId.value(), offlineEvent.eventId.value(),
                           backgroundEvent.eventId.value(), backgroundEvent.eventId.value()}));
    expectHeadersOnEveryPost();
}

} // namespace
} // namespace faultwick::test
