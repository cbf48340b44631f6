/*
 * Drives the launch notifier without a dialog: start() moves it to launching and then to launched,
 * or back to idle on failure, while a subscription records each move. Launches without a hold
 * finish inside start(), and held ones finish when the test advances the virtual clock, so no
 * event loop is spun.
 */
#include "check_update_test_support.h"
#include "dev_log_capture.h"

#include "check_update/update_launch_notifier.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include <gtest/gtest.h>

namespace {

const QString kLaunchLink = QStringLiteral("https://downloads.example.com/quorvane/2.1.0");

class UpdateLaunchTest : public ::testing::Test {
protected:
    // Read from the container on every call, because a dropped provider is built anew and a stored
    // reference would then dangle.
    UpdateLaunchNotifier& notifier() { return container.read(updateLaunchStatusProvider); }
    UpdateLaunchStatus status() { return notifier().state(); }

    VirtualTimeSource time;
    ProviderContainer container{&time};
    InstalledUpdateLauncher launcher;
    DevLogCapture log;
    std::vector<UpdateLaunchStatus> seen;
    // Declared last so that it is destroyed first, while `seen` and the container still exist.
    // Until it is closed it also keeps the notifier alive between reads.
    ProviderSubscription watching = container.listen(
        updateLaunchStatusProvider, [this](const UpdateLaunchStatus& s) { seen.push_back(s); });
};

} // namespace

TEST_F(UpdateLaunchTest, ASecondStartWhileLaunchingOpensNothingMore) {
    launcher->time = &time;
    launcher->holdMs = 100;
    const UpdateState update = availableUpdate(QStringLiteral("2.1.0"), kLaunchLink);
    TaskResult<void> first(notifier().start(update));
    EXPECT_EQ(status(), UpdateLaunchStatus::launching);
    TaskResult<void> second(notifier().start(update));
    EXPECT_TRUE(second.isDone());
    time.advance(100);
    ASSERT_TRUE(first.isDone());
    EXPECT_EQ(launcher->opened, QStringList{kLaunchLink});
    EXPECT_EQ(seen, (std::vector{UpdateLaunchStatus::launching, UpdateLaunchStatus::launched}));
    // Launched is final for this dialog.
    TaskResult<void> third(notifier().start(update));
    EXPECT_EQ(launcher->opened.size(), 1);
}

TEST_F(UpdateLaunchTest, AFailedLaunchLogsAndReturnsToIdle) {
    struct Case {
        const char* name;
        UpdateState update;
        bool answer;
        bool throws;
        QStringList opened;
        QString described;
    };
    // The last two cases leave `opened` empty although the launcher would accept: a link that is
    // not a web link, or a state without an update, fails before the launcher is asked.
    const Case cases[] = {
        {"refused",
         availableUpdate("2.1.0", kLaunchLink),
         false,
         false,
         {kLaunchLink},
         "update 2.1.0 at " + kLaunchLink},
        {"launcher throws",
         availableUpdate("2.1.0", kLaunchLink),
         true,
         true,
         {kLaunchLink},
         "update 2.1.0 at " + kLaunchLink},
        {"not a web link",
         availableUpdate("2.1.0", "javascript:alert(1)"),
         true,
         false,
         {},
         "update 2.1.0 at javascript:alert(1)"},
        {"nothing to launch", UpdateNotAvailable{"1.4.0"}, true, false, {}, "up to date (1.4.0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launcher->opened.clear();
        launcher->answer = c.answer;
        launcher->throws = c.throws;
        log.lines.clear();
        // The cases share one notifier, so the records are emptied each round; every case ends in
        // idle, which lets the next one start.
        seen.clear();
        TaskResult<void> launch(notifier().start(c.update));
        ASSERT_TRUE(launch.isDone());
        EXPECT_FALSE(launch.hasFailed());
        EXPECT_EQ(launcher->opened, c.opened);
        EXPECT_EQ(seen, (std::vector{UpdateLaunchStatus::launching, UpdateLaunchStatus::idle}));
        EXPECT_TRUE(log.lines.contains(
            QStringLiteral("CheckUpdate: [CheckUpdate] Update launch failed for ") + c.described))
            << log.lines.join(u'\n').toStdString();
    }
}

TEST_F(UpdateLaunchTest, ALaunchThatOutlivesItsDialogEndsQuietly) {
    launcher->time = &time;
    launcher->holdMs = 100;
    TaskResult<void> launch(
        notifier().start(availableUpdate(QStringLiteral("2.1.0"), kLaunchLink)));
    // Closing the only subscription and advancing by zero drops the notifier while the launch is
    // still held. The 100 ms that follow resume the launch after its notifier has gone.
    watching.close();
    time.advance(0);
    ASSERT_FALSE(container.exists(updateLaunchStatusProvider));
    time.advance(100);
    ASSERT_TRUE(launch.isDone());
    EXPECT_FALSE(launch.hasFailed());
    // The next dialog starts idle.
    EXPECT_EQ(status(), UpdateLaunchStatus::idle);
}
