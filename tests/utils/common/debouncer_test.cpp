/*
 * Drives the debouncer and the request counter on a virtual clock, so a delay passes only when a
 * test calls advance. Callbacks write to locals captured by reference, which the assertions then
 * read.
 */
#include "../text/qstring_print.h"
#include "framework/async/virtual_time_source.h"
#include "utils/common/debouncer.h"
#include "utils/common/request_sequence.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

TEST(Debouncer, OnlyTheLastCallWithinTheDelayFires) {
    VirtualTimeSource time;
    Debouncer debouncer(300ms, time);
    QStringList fired;

    debouncer.run([&] { fired << "a"; });
    time.advance(200);
    debouncer.run([&] { fired << "ab"; });
    // The run at 200 ms restarts the 300 ms window, which now ends at 500. The clock stops at 499
    // here, so the single step that follows is what fires it.
    time.advance(299);
    EXPECT_TRUE(fired.isEmpty());
    EXPECT_TRUE(debouncer.isPending());
    time.advance(1);
    EXPECT_EQ(fired, QStringList{"ab"});
    EXPECT_FALSE(debouncer.isPending());

    // A later call starts a new window and fires again.
    debouncer.run([&] { fired << "abc"; });
    time.advance(300);
    EXPECT_EQ(fired, (QStringList{"ab", "abc"}));
    EXPECT_EQ(time.pendingTimers(), 0);
}

TEST(Debouncer, NothingFiresAfterDisposalOrDestruction) {
    VirtualTimeSource time;
    int fired = 0;
    {
        Debouncer debouncer(100ms, time);
        debouncer.run([&] { ++fired; });
        debouncer.dispose();
        EXPECT_FALSE(debouncer.isPending());
        time.advance(500);
        debouncer.run([&] { ++fired; });
    }
    time.advance(500);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(time.pendingTimers(), 0);
}

TEST(Debouncer, ACallbackMayRunItAgain) {
    VirtualTimeSource time;
    Debouncer debouncer(50ms, time);
    int fired = 0;
    // A std::function lets the lambda pass itself on. The third firing does not run it again, so
    // the chain ends long before the 1000 ms are over.
    std::function<void()> again = [&] {
        if (++fired < 3) {
            debouncer.run(again);
        }
    };
    debouncer.run(again);
    time.advance(1000);
    EXPECT_EQ(fired, 3);
}

TEST(RequestSequence, OnlyTheLatestRequestApplies) {
    VirtualTimeSource time;
    RequestSequence sequence;
    QString shown;
    const auto request = [&](const QString& answer, int latencyMs) {
        const int number = sequence.start();
        // Number and answer are copied, as the timer fires after request has returned. "fast"
        // lands at 100 ms with number 2 and is shown; "slow" lands at 500 with number 1 and is
        // dropped.
        time.singleShot(latencyMs, nullptr, [&, number, answer] {
            if (sequence.isLatest(number)) {
                shown = answer;
            }
        });
        return number;
    };
    EXPECT_EQ(request("slow", 500), 1);
    EXPECT_EQ(request("fast", 100), 2);
    time.advance(1000);
    EXPECT_EQ(shown, "fast");
}
