/*
 * Checks the helper that repeats a request while the server still refuses it because an upload has
 * not settled. A Script says how the successive runs end, scripted() turns it into the operation
 * to repeat, and the script's run counter shows afterwards how often it was called. The waits pass
 * on a VirtualTimeSource, so the tests move the clock themselves and read the total from it.
 */
#include "base_repositories/api/upload_settle_retry.h"
#include "framework/async/virtual_time_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Script {
    std::vector<QString> failures; // one message per run; past the end: success
    int runs = 0;
};

// The script is shared, so the test can still read the counter after handing the operation over.
// The capture lives in the closure, not in the coroutine frame; the body awaits nothing, so it
// doesn't need the closure after a suspension.
std::function<QCoro::Task<Result<int>>()> scripted(std::shared_ptr<Script> script) {
    return [script]() -> QCoro::Task<Result<int>> {
        // Counts from 0, so the value serves as index into failures and, past the end, as the
        // success value.
        const int run = script->runs++;
        if (run < static_cast<int>(script->failures.size())) {
            co_return Failure{script->failures[run]};
        }
        co_return Success<int>{run};
    };
}

} // namespace

// In the "never settles" row the first run and three repeats use up four refusals; the fifth is
// not reached. The waits add up to 500 + 1000 + 2000 = 3500. A different failure ends after one
// run without any wait.
TEST(UploadSettleRetry, RepeatsOnlyTheUploadNotCompletedRefusalWithTheTransientBackOff) {
    struct Case {
        const char* name;
        std::vector<QString> failures;
        int expectedRuns;
        bool expectSuccess;
        std::int64_t expectedWaitMs; // with every draw at its maximum
    };
    const QString settling = QString::fromLatin1(uploadNotCompletedKey);
    const Case cases[] = {
        {"settles after one refusal", {settling}, 2, true, 500},
        {"never settles",
         {settling, settling, settling, settling, settling},
         4,
         false,
         500 + 1000 + 2000},
        {"other refusal", {QStringLiteral("validation_failed")}, 1, false, 0},
        {"success at once", {}, 1, true, 0},
    };
    for (const Case& c : cases) {
        VirtualTimeSource time;
        auto script = std::make_shared<Script>();
        script->failures = c.failures;
        std::vector<std::int64_t> draws;
        TaskResult<Result<int>> result(retryWhileUploadSettling<int>(
            scripted(script), QStringLiteral("/message/send"), time, [&draws](std::int64_t max) {
                draws.push_back(max);
                return max;
            }));
        // Jumps from timer to timer until the task ends. Stopping when no timer is left keeps a
        // stuck task from looping forever; the assertion below then reports it.
        while (!result.isDone() && time.advanceToNextTimer()) {
        }
        ASSERT_TRUE(result.isDone()) << c.name;
        EXPECT_EQ(script->runs, c.expectedRuns) << c.name;
        EXPECT_EQ(result.get().isSuccess(), c.expectSuccess) << c.name;
        EXPECT_EQ(time.elapsedMs(), c.expectedWaitMs) << c.name;
    }
}

// The first cap is 500. With a draw of 0 the wait is its fixed half, 250, and the draw is asked
// for at most the other 250.
TEST(UploadSettleRetry, WaitsAreHalfTheCapPlusADrawUpToTheOtherHalf) {
    VirtualTimeSource time;
    auto script = std::make_shared<Script>();
    script->failures = {QString::fromLatin1(uploadNotCompletedKey)};
    std::vector<std::int64_t> draws;
    TaskResult<Result<int>> result(retryWhileUploadSettling<int>(
        scripted(script), QStringLiteral("/profile"), time, [&draws](std::int64_t max) {
            draws.push_back(max);
            return std::int64_t{0};
        }));
    // One unit short of the wait, the second run must not have started.
    time.advance(249);
    EXPECT_EQ(script->runs, 1);
    time.advance(1);
    ASSERT_TRUE(result.isDone());
    EXPECT_EQ(draws, (std::vector<std::int64_t>{250}));
}
