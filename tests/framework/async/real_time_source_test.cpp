/*
 * Checks a clock and timer source that runs on real time, so the timer tests need a running Qt
 * event loop and turn it with QTest::qWaitFor. Silence can't be waited for directly: a test arms a
 * marker timer after the timers that must stay quiet, and reads their flags or counters once the
 * marker has fired. The callbacks capture locals by reference, so the locals must live until the
 * last wait is over.
 */
#include "framework/async/real_time_source.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(RealTimeSourceTest, ClocksFollowTheSystem) {
    RealTimeSource time;
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QDateTime now = time.now();
    EXPECT_EQ(now.timeSpec(), Qt::UTC);
    EXPECT_GE(now, before);
    // Two readings may fall in the same millisecond, so the second only has to be no smaller than
    // the first.
    const std::int64_t first = time.elapsedMs();
    EXPECT_GE(time.elapsedMs(), first);
}

TEST(RealTimeSourceTest, SingleShotFiresOnceAndIsThenInactive) {
    RealTimeSource time;
    int count = 0;
    const auto id = time.singleShot(0, nullptr, [&] { ++count; });
    EXPECT_TRUE(time.isActive(id));
    // qWaitFor returns as soon as the condition holds; the 5000 ms are only the limit after which
    // the test fails.
    EXPECT_TRUE(QTest::qWaitFor([&] { return count == 1; }, 5000));
    EXPECT_FALSE(time.isActive(id));
    // A later timer proves the first one had its chance to fire again.
    bool later = false;
    time.singleShot(1, nullptr, [&] { later = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return later; }, 5000));
    EXPECT_EQ(count, 1);
}

TEST(RealTimeSourceTest, CancelledOrContextlessTimersDoNotFire) {
    RealTimeSource time;
    bool cancelledFired = false;
    bool contextFired = false;
    auto context = std::make_unique<QObject>();
    const auto cancelled = time.singleShot(0, nullptr, [&] { cancelledFired = true; });
    const auto bound = time.singleShot(0, context.get(), [&] { contextFired = true; });
    time.cancel(cancelled);
    context.reset();
    EXPECT_FALSE(time.isActive(cancelled));
    // Destroying the context ends its timer at once: no event loop has run between the reset and
    // this check.
    EXPECT_FALSE(time.isActive(bound));
    bool marker = false;
    time.singleShot(1, nullptr, [&] { marker = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return marker; }, 5000));
    EXPECT_FALSE(cancelledFired);
    EXPECT_FALSE(contextFired);
}

TEST(RealTimeSourceTest, AContextWhoseConnectionsWereCutStillStopsItsTimer) {
    RealTimeSource time;
    bool fired = false;
    auto context = std::make_unique<QObject>();
    time.singleShot(1, context.get(), [&] { fired = true; });
    // An owner tearing down quietly cuts every connection of its objects first.
    QObject::disconnect(context.get(), nullptr, nullptr, nullptr);
    context.reset();
    bool marker = false;
    // At 5 ms the marker is due after the bound timer's 1 ms, so that timer would have had its
    // turn first.
    time.singleShot(5, nullptr, [&] { marker = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return marker; }, 5000));
    EXPECT_FALSE(fired);
}

TEST(RealTimeSourceTest, PeriodicRepeatsUntilCancelledFromItsCallback) {
    RealTimeSource time;
    int count = 0;
    // The callback reads id by reference when it cancels, so id is declared before the call that
    // fills it.
    TimeSource::TimerId id = 0;
    id = time.periodic(1, nullptr, [&] {
        if (++count == 3) {
            time.cancel(id);
        }
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return count >= 3; }, 5000));
    EXPECT_FALSE(time.isActive(id));
    bool marker = false;
    // Five more milliseconds give a 1 ms timer that had survived its cancel time to push count
    // past 3.
    time.singleShot(5, nullptr, [&] { marker = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return marker; }, 5000));
    EXPECT_EQ(count, 3);
}

TEST(RealTimeSourceTest, InstanceIsOneObject) {
    EXPECT_EQ(&RealTimeSource::instance(), &RealTimeSource::instance());
}

} // namespace
