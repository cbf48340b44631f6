/*
 * Tests the use case that reports which local work would be lost, combining two store probes, the
 * preference keys and a recording callback into four flags. A table drives it through empty,
 * single-source and failing inputs, comparing both the returned flags and the logged line. The
 * recording flag is tested separately at the end.
 */
#include "cleaner_test_support.h"
#include "dev_log_capture.h"

#include "core/cleaners/get_unsaved_work_use_case.h"

#include <gtest/gtest.h>

namespace {

StoreProbe answering(bool answer) {
    return [answer]() -> QCoro::Task<bool> { co_return answer; };
}

// The co_return after the throw is never reached but makes the lambda a coroutine, so the error
// arrives through the task, as from a real probe.
StoreProbe failing() {
    return []() -> QCoro::Task<bool> {
        throw std::runtime_error("no database");
        co_return true;
    };
}

} // namespace

TEST(GetUnsavedWorkUseCase, ReportsEachKindOfLocalWorkAndLogsItsFlags) {
    // An empty probe counts as false, and so does one that throws. In the throwing case the outbox
    // flag is still true, so one broken source does not hide the others.
    const struct {
        const char* name;
        StoreProbe draft;
        StoreProbe outbox;
        const char* prefKey;
        UnsavedWork expected;
        QString line;
    } cases[] = {
        {"nothing",
         answering(false),
         answering(false),
         "user",
         {},
         "recording=false draft=false outbox=false composer=false"},
        {"stores not in the app",
         {},
         {},
         nullptr,
         {},
         "recording=false draft=false outbox=false composer=false"},
        {"a note draft alone",
         answering(false),
         answering(false),
         "note_draft_3",
         {.composer = true},
         "recording=false draft=false outbox=false composer=true"},
        {"transcript draft",
         answering(true),
         answering(false),
         nullptr,
         {.draft = true},
         "recording=false draft=true outbox=false composer=false"},
        {"unsent messages",
         answering(false),
         answering(true),
         nullptr,
         {.outbox = true},
         "recording=false draft=false outbox=true composer=false"},
        {"a source that throws",
         failing(),
         answering(true),
         nullptr,
         {.outbox = true},
         "recording=false draft=false outbox=true composer=false"},
    };
    for (const auto& c : cases) {
        // A new world per case, since a stored draft key would otherwise set the composer flag in
        // the cases after it.
        CleanerWorld world;
        if (c.prefKey) {
            world.store(c.prefKey);
        }
        // Returning false alone would look the same as never being called, so this flag shows that
        // the recording state was consulted, even after a failing probe.
        bool probed = false;
        GetUnsavedWorkUseCase useCase(c.draft, c.outbox, world.prefs, [&probed] {
            probed = true;
            return false;
        });
        DevLogCapture log;
        EXPECT_EQ(runTask(useCase.call()), c.expected) << c.name;
        EXPECT_TRUE(log.lines.contains("GetUnsavedWorkUseCase: " + c.line)) << c.name;
        EXPECT_TRUE(probed) << c.name;
    }

    // The live recording state says a recording runs: reported as such.
    CleanerWorld world;
    GetUnsavedWorkUseCase recording(answering(false), answering(false), world.prefs,
                                    [] { return true; });
    DevLogCapture log;
    EXPECT_EQ(runTask(recording.call()), (UnsavedWork{.recording = true}));
    EXPECT_TRUE(log.lines.contains(
        "GetUnsavedWorkUseCase: recording=true draft=false outbox=false composer=false"));
}
