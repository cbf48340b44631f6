/*
 * Checks a time source whose clock moves only when a test tells it to, so every expected time is
 * exact and no event loop or real waiting is needed. A test arms timers, steps the clock with
 * advance() or advanceToNextTimer(), and the callbacks run inside that call. Most tests arm
 * through the fixture's record(), which notes what both clocks showed when a timer fired; the
 * notes are then compared by name, order and time.
 */
#include "framework/async/virtual_time_source.h"

#include <QObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// What one timer saw from inside its callback: the elapsed milliseconds and the wall clock of that
// moment, not of the end of the step.
struct Fired {
    QString name;
    std::int64_t elapsed;
    QDateTime now;
};

class VirtualTimeSourceTest : public ::testing::Test {
protected:
    // Arms a single-shot timer that records when it fired.
    TimeSource::TimerId record(const QString& name, std::int64_t delayMs,
                               const QObject* context = nullptr) {
        // The name is copied into the callback because it runs long after record() has returned
        // and the caller's string may be gone.
        return time.singleShot(delayMs, context, [this, name] {
            fired.push_back({name, time.elapsedMs(), time.now()});
        });
    }
    QStringList names() const {
        QStringList result;
        for (const Fired& f : fired) {
            result << f.name;
        }
        return result;
    }

    VirtualTimeSource time;
    std::vector<Fired> fired;
};

TEST_F(VirtualTimeSourceTest, StartsAtTheGivenUtcTimeAndOnlyMovesWhenAdvanced) {
    const QDateTime start(QDate(2023, 5, 6), QTime(7, 8, 9), QTimeZone::utc());
    VirtualTimeSource source(start);
    EXPECT_EQ(source.now(), start);
    EXPECT_EQ(source.now().timeSpec(), Qt::UTC);
    EXPECT_EQ(source.elapsedMs(), 0);
    source.advance(1500);
    EXPECT_EQ(source.elapsedMs(), 1500);
    EXPECT_EQ(source.now(), start.addMSecs(1500));
}

TEST_F(VirtualTimeSourceTest, FiresInDueOrderWithTiesInCreationOrderAndNowAtTheDueTime) {
    record("c", 30);
    record("a", 10);
    record("d", 30);
    record("b", 20);
    record("e", 30);
    // One step of 100 passes all five due points. The callbacks must still see 10, 20 and 30
    // rather than 100, and c, d and e share 30 in the order they were armed.
    time.advance(100);
    EXPECT_EQ(names(), (QStringList{"a", "b", "c", "d", "e"}));
    const std::vector<std::int64_t> expected{10, 20, 30, 30, 30};
    for (std::size_t i = 0; i < fired.size(); ++i) {
        EXPECT_EQ(fired[i].elapsed, expected[i]) << fired[i].name.toStdString();
        EXPECT_EQ(fired[i].now, VirtualTimeSource::defaultStart().addMSecs(expected[i]));
    }
    EXPECT_EQ(time.elapsedMs(), 100);
}

TEST_F(VirtualTimeSourceTest, NeverFiresEarlyOrLateAcrossSteps) {
    record("t", 150);
    time.advance(149);
    EXPECT_TRUE(fired.empty());
    // A step of zero at 149 must not round the timer due at 150 into firing.
    time.advance(0);
    EXPECT_TRUE(fired.empty());
    // This step ends at 249, yet the callback must see 150, its due time.
    time.advance(100);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].elapsed, 150);
    time.advance(1000);
    EXPECT_EQ(fired.size(), 1u) << "a single-shot timer fires once";
}

TEST_F(VirtualTimeSourceTest, ZeroDelayFiresOnAdvanceZero) {
    record("now", 0);
    // A negative delay counts as due at once, and it takes its turn behind the zero delay armed
    // before it.
    record("negative", -5);
    EXPECT_TRUE(fired.empty());
    time.advance(0);
    EXPECT_EQ(names(), (QStringList{"now", "negative"}));
    EXPECT_EQ(time.elapsedMs(), 0);
}

TEST_F(VirtualTimeSourceTest, TimersArmedByACallbackFireInTheSameAdvanceWhenDue) {
    time.singleShot(10, nullptr, [this] {
        record("inner-due", 5);       // due at 15
        record("inner-later", 100);   // due at 110
        record("inner-same-time", 0); // due at 10, after the running one
    });
    record("outer-20", 20);
    // The step to 50 picks up timers armed while it is under way: the outer callback runs at 10,
    // then the new ones at 10 and 15, then outer-20. The one due at 110 stays pending.
    time.advance(50);
    EXPECT_EQ(names(), (QStringList{"inner-same-time", "inner-due", "outer-20"}));
    EXPECT_EQ(fired[0].elapsed, 10);
    EXPECT_EQ(fired[1].elapsed, 15);
    EXPECT_EQ(time.pendingTimers(), 1);
    // 50 + 60 lands exactly on 110, and a timer due at the very end of a step still fires.
    time.advance(60);
    EXPECT_EQ(fired.back().name, "inner-later");
    EXPECT_EQ(fired.back().elapsed, 110);
}

TEST_F(VirtualTimeSourceTest, PeriodicTimerKeepsItsPhaseWhateverTheSteps) {
    std::vector<std::int64_t> ticks;
    time.periodic(30, nullptr, [&] { ticks.push_back(time.elapsedMs()); });
    // Odd steps, including ones that land exactly on a due point.
    for (std::int64_t step : {7, 23, 1, 29, 30, 100, 0, 11}) {
        // The clock stands at 7, 30, 31, 60, 90, 190, 190 and 201 after these steps. The step from
        // 90 to 190 has to deliver three ticks, at 120, 150 and 180, each at its own time.
        time.advance(step);
    }
    EXPECT_EQ(time.elapsedMs(), 201);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{30, 60, 90, 120, 150, 180}));
}

TEST_F(VirtualTimeSourceTest, PeriodicTimerCancellingItselfStops) {
    int count = 0;
    TimeSource::TimerId id = 0;
    id = time.periodic(10, nullptr, [&] {
        if (++count == 3) {
            time.cancel(id);
        }
    });
    // Uncancelled, this step would give ten ticks; the cancel in the third, at 30, must also stop
    // those still due within the same step.
    time.advance(100);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(time.isActive(id));
    EXPECT_EQ(time.pendingTimers(), 0);
}

TEST_F(VirtualTimeSourceTest, CancelledAndFiredTimersAreInactive) {
    const auto a = record("a", 10);
    const auto b = record("b", 20);
    EXPECT_TRUE(time.isActive(a));
    time.cancel(b);
    time.cancel(b);     // twice: nothing
    time.cancel(12345); // unknown: nothing
    EXPECT_FALSE(time.isActive(b));
    time.advance(30);
    EXPECT_EQ(names(), QStringList{"a"});
    EXPECT_FALSE(time.isActive(a));
}

TEST_F(VirtualTimeSourceTest, CallbackMayCancelALaterTimerDueAtTheSameTime) {
    TimeSource::TimerId second = 0;
    // second is still 0 here. It is captured by reference, so the callback cancels the id assigned
    // on the next line.
    time.singleShot(10, nullptr, [&] { time.cancel(second); });
    second = record("second", 10);
    time.advance(10);
    EXPECT_TRUE(fired.empty());
}

TEST_F(VirtualTimeSourceTest, TimerOfADestroyedContextNeverFiresNorCounts) {
    auto context = std::make_unique<QObject>();
    const auto bound = record("bound", 10, context.get());
    record("free", 10);
    int periodicTicks = 0;
    time.periodic(5, context.get(), [&] { ++periodicTicks; });
    EXPECT_EQ(time.pendingTimers(), 3);
    time.advance(5);
    EXPECT_EQ(periodicTicks, 1);
    // The periodic timer has ticked once, at 5, and would tick again at 10; both timers bound to
    // the context go with it, leaving only the free one.
    context.reset();
    EXPECT_EQ(time.pendingTimers(), 1);
    EXPECT_FALSE(time.isActive(bound));
    time.advance(100);
    EXPECT_EQ(names(), QStringList{"free"});
    EXPECT_EQ(periodicTicks, 1);
}

TEST_F(VirtualTimeSourceTest, ContextDestroyedByAnEarlierCallbackStopsALaterTimer) {
    auto* context = new QObject;
    // This callback is the only place that deletes the context, and it does so at 10, in the
    // middle of the step that would reach the bound timer at 20.
    time.singleShot(10, nullptr, [&] { delete context; });
    record("bound", 20, context);
    time.advance(30);
    EXPECT_TRUE(fired.empty());
}

TEST_F(VirtualTimeSourceTest, SetNowMovesTheWallClockOnly) {
    record("t", 100);
    time.advance(40);
    const QDateTime moved(QDate(2030, 1, 1), QTime(12, 0), QTimeZone::utc());
    time.setNow(moved);
    EXPECT_EQ(time.now(), moved);
    EXPECT_EQ(time.elapsedMs(), 40);
    // The timer is still due at an elapsed time of 100, so 60 more milliseconds reach it, and the
    // wall clock runs on from the moved time by the same 60.
    time.advance(60);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].elapsed, 100);
    EXPECT_EQ(fired[0].now, moved.addMSecs(60));
}

TEST_F(VirtualTimeSourceTest, AdvanceToNextTimerJumpsExactlyToIt) {
    // With nothing armed there is nowhere to jump to: the call returns false and the next due time
    // is empty.
    EXPECT_FALSE(time.advanceToNextTimer());
    EXPECT_EQ(time.nextDueInMs(), std::nullopt);
    record("a", 70);
    record("b", 70);
    record("c", 90);
    EXPECT_EQ(time.nextDueInMs(), 70);
    // Timers sharing the next due time fire in one jump, so a and b both run at 70 while c waits
    // for 90.
    EXPECT_TRUE(time.advanceToNextTimer());
    EXPECT_EQ(time.elapsedMs(), 70);
    EXPECT_EQ(names(), (QStringList{"a", "b"}));
}

} // namespace
