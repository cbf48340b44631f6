/*
 * Runs the preference cleaner directly in both of its scopes and checks the key rule that
 * separates drafts from the rest. Each test stores keys in its own CleanerWorld, clears, and
 * compares the keys left and the logged counts.
 */
#include "cleaner_test_support.h"
#include "dev_log_capture.h"

#include "core/cleaners/draft_prefs_policy.h"
#include "core/cleaners/shared_prefs_cleaner.h"

#include <gtest/gtest.h>

// Six keys go in. The session pass takes user and company_id, leaving four; the drafts pass takes
// note_draft_5, leaving three.
TEST(SharedPrefsCleaner, SessionScopeRemovesOnlySessionKeysAndDraftsScopeOnlyDrafts) {
    CleanerWorld world;
    for (const char* key : {"user", "company_id", "device_id", "app_language",
                            "last_session_user_id", "note_draft_5"}) {
        world.store(key);
    }

    {
        DevLogCapture log;
        runTask(SharedPrefsCleaner(PrefsScope::session, world.prefs, world.tokens).clear());
        EXPECT_TRUE(log.lines.contains("SharedPrefsCleaner: cleared 2 session key(s)"));
    }
    EXPECT_EQ(world.keys(),
              (QStringList{"app_language", "device_id", "last_session_user_id", "note_draft_5"}));

    {
        DevLogCapture log;
        runTask(SharedPrefsCleaner(PrefsScope::drafts, world.prefs).clear());
        EXPECT_TRUE(log.lines.contains("SharedPrefsCleaner: cleared 1 drafts key(s)"));
    }
    EXPECT_EQ(world.keys(), (QStringList{"app_language", "device_id", "last_session_user_id"}));
}

// Having nothing to remove is still a normal run: each scope logs a count of 0.
TEST(SharedPrefsCleaner, AnEmptyStoreClearsNothingInEitherScope) {
    CleanerWorld world;
    DevLogCapture log;
    runTask(SharedPrefsCleaner(PrefsScope::session, world.prefs).clear());
    runTask(SharedPrefsCleaner(PrefsScope::drafts, world.prefs).clear());
    EXPECT_TRUE(log.lines.contains("SharedPrefsCleaner: cleared 0 session key(s)"));
    EXPECT_TRUE(log.lines.contains("SharedPrefsCleaner: cleared 0 drafts key(s)"));
}

TEST(DraftPrefsPolicy, DraftKeysAreThoseWithADraftPrefix) {
    // The match is case-sensitive, starts at the first character and includes the trailing
    // underscore. So "meeting_key_note_draft_" counts with nothing after it, while "note_draft"
    // and "my_note_draft_1" do not.
    const struct {
        const char* key;
        bool draft;
    } cases[] = {
        {"note_draft_1", true},       {"core_memory_draft_x", true},
        {"sub_report_draft_9", true}, {"meeting_key_note_draft_", true},
        {"note_draft", false},        {"my_note_draft_1", false},
        {"Note_draft_1", false},      {"user", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DraftPrefsPolicy::isDraftKey(c.key), c.draft) << c.key;
    }

    CleanerWorld world;
    // A session key alone must not count as a draft.
    world.store("user");
    EXPECT_FALSE(DraftPrefsPolicy::hasAny(*world.prefs));
    world.store("sub_report_draft_2");
    EXPECT_TRUE(DraftPrefsPolicy::hasAny(*world.prefs));
}
