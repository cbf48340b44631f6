/*
 * Checks when a capture counts as new (true) and when it is turned away as a repeat (false), under
 * a clock that moves only when a test advances it. A capture is identified by the exception object
 * together with the first line of its trace. The fixture shares the clock and the options with the
 * cache, so a test steers it by changing either and calling again. An accepted call adds an entry,
 * so the order of calls within a test matters.
 */
#include "repository/recent_capture_cache.h"

#include "options/error_report_options.h"

#include "framework/async/virtual_time_source.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace faultwick::test {
namespace {

// Each call makes a new exception object, so two calls with the same text give pointers that
// differ.
std::exception_ptr thrown(const char* text) {
    return std::make_exception_ptr(std::runtime_error(text));
}

class RecentCaptureCacheTest : public ::testing::Test {
protected:
    VirtualTimeSource clock;
    std::shared_ptr<ErrorReportOptions> options = std::make_shared<ErrorReportOptions>();
    // Members are built in declaration order, so the clock and the options must stay above the
    // cache that takes them.
    RecentCaptureCache cache{options, clock};
    const StackTrace trace = StackTrace::fromText("#0 main.cpp:10\n#1 app.cpp:20");
};

TEST_F(RecentCaptureCacheTest, SameObjectAndFirstLineIsCapturedOncePerWindow) {
    const std::exception_ptr error = thrown("boom");
    EXPECT_TRUE(cache.observeOrReject(trace, error));
    EXPECT_FALSE(cache.observeOrReject(trace, error));
    // Only the first line counts.
    EXPECT_FALSE(cache.observeOrReject(StackTrace::fromText("#0 main.cpp:10\n#9 other"), error));

    // With the default options, a repeat at 1999 ms is refused and one at 2000 ms is accepted. Had
    // the refused calls restarted the window, the one at 2000 would fail too.
    clock.advance(1999);
    EXPECT_FALSE(cache.observeOrReject(trace, error));
    clock.advance(1);
    EXPECT_TRUE(cache.observeOrReject(trace, error)) << "the window runs from the first sighting";
    EXPECT_FALSE(cache.observeOrReject(trace, error));
}

TEST_F(RecentCaptureCacheTest, AnotherObjectOrAnotherFirstLineIsANewCapture) {
    const std::exception_ptr error = thrown("boom");
    EXPECT_TRUE(cache.observeOrReject(trace, error));
    EXPECT_TRUE(cache.observeOrReject(trace, thrown("boom"))) << "equal value, other object";
    EXPECT_TRUE(
        cache.observeOrReject(StackTrace::fromText("#0 other.cpp:1\n#1 app.cpp:20"), error));
    // A trace of one line is its own first line.
    EXPECT_TRUE(cache.observeOrReject(StackTrace::fromText("#0 main.cpp:10"), thrown("x")));
    EXPECT_EQ(cache.size(), 4);
}

TEST_F(RecentCaptureCacheTest, WindowComesFromTheOptions) {
    // Set after the cache was built, so this also shows that the window is read at the time of a
    // call.
    options->captureDedupWindow = std::chrono::milliseconds(500);
    const std::exception_ptr error = thrown("boom");
    EXPECT_TRUE(cache.observeOrReject(trace, error));
    clock.advance(500);
    EXPECT_TRUE(cache.observeOrReject(trace, error));
}

TEST_F(RecentCaptureCacheTest, ThirtyThirdCaptureEvictsTheOldest) {
    std::vector<std::exception_ptr> errors;
    // The clock stands still here, so nothing expires and entries leave by count alone.
    for (int i = 0; i < 33; ++i) {
        errors.push_back(thrown("boom"));
        EXPECT_TRUE(cache.observeOrReject(trace, errors.back()));
    }
    EXPECT_EQ(cache.size(), RecentCaptureCache::capacity);
    EXPECT_FALSE(cache.observeOrReject(trace, errors[1]));
    EXPECT_FALSE(cache.observeOrReject(trace, errors[32]));
    // Must come last: accepting errors[0] into a full cache pushes out the next oldest entry.
    EXPECT_TRUE(cache.observeOrReject(trace, errors[0])) << "evicted, so captured again at once";
}

TEST_F(RecentCaptureCacheTest, ExpiryStopsAtTheFirstLiveEntry) {
    const std::exception_ptr early = thrown("early");
    const std::exception_ptr late = thrown("late");
    EXPECT_TRUE(cache.observeOrReject(trace, early));
    clock.advance(1500);
    EXPECT_TRUE(cache.observeOrReject(trace, late));
    clock.advance(600); // early expired, late still live
    // The clock is at 2100, so early is 2100 ms old and late 600. The probe's call drops early,
    // which leaves late and the probe.
    EXPECT_TRUE(cache.observeOrReject(trace, thrown("probe")));
    EXPECT_EQ(cache.size(), 2);
    EXPECT_FALSE(cache.observeOrReject(trace, late));
    EXPECT_TRUE(cache.observeOrReject(trace, early));
}

} // namespace
} // namespace faultwick::test
