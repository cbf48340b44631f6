/*
 * Tests the sweep that deletes leftover ticketing keys from the shared preferences. Each test
 * fills a store in a scratch folder, runs the sweep while capturing the log, and checks the log
 * lines and, in the table test, the keys left in the file.
 */
#include "utils/ticketing_prefs_sweep.h"

#include "dev_log_capture.h"
#include "test_dirs.h"

#include "framework/async/coro.h"
#include "utils/shared_pref_utils.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class TicketingPrefsSweepTest : public ::testing::Test {
protected:
    // Each call builds a fresh store from path, so opening again after a sweep shows what the file
    // holds.
    std::shared_ptr<SharedPrefUtils> openPrefs() {
        auto prefs = std::make_shared<SharedPrefUtils>(path);
        EXPECT_TRUE(runTask(prefs->init()));
        return prefs;
    }
    static void store(SharedPrefUtils& prefs, const QStringList& keys) {
        for (const QString& key : keys) {
            EXPECT_EQ(runTask(prefs.saveString(key, QStringLiteral("v"))), true);
        }
    }
    // Expects the sweep to return true in all cases, failures included; the log is the only place
    // where they differ.
    QStringList sweepLog(std::shared_ptr<SharedPrefUtils> prefs) {
        DevLogCapture log;
        EXPECT_TRUE(runTask(TicketingPrefsSweep::removeResidue(std::move(prefs))));
        return log.lines;
    }

    // Must stay above path, whose initialiser uses it: members are initialised in the order of
    // declaration.
    TestDirs dirs;
    QString path = dirs.filePath(QStringLiteral("prefs.json"));
};

} // namespace

TEST_F(TicketingPrefsSweepTest, RemovesResidueKeysAndFiltersButNothingElse) {
    // The second row clears seven fixed keys and two filters, which makes 9. The bare prefix
    // "ticketing_filter_" counts as a filter, while "my_ticketing_filter_x" does not, since the
    // prefix must come first. Lists compare in order, and kept is written alphabetically.
    const struct {
        const char* label;
        QStringList stored;
        QStringList kept;
        QStringList log;
    } cases[] = {
        {"one of each",
         {"ticket_user_id", "ticketing_filter_status", "unrelated"},
         {"unrelated"},
         {"TicketingPrefsSweep: cleared 2 leftover ticketing pref(s)"}},
        {"every fixed key and two filters",
         {"ticket_sanctum_token", "ticket_sanctum_token_expires_at", "ticket_user_type",
          "ticket_user_id", "ticket_client_api_key", "ticket_client_api_secret",
          "ticket_api_terms_agreed_at", "ticketing_filter_a", "ticketing_filter_", "device_id",
          "ticket_other", "my_ticketing_filter_x"},
         {"device_id", "my_ticketing_filter_x", "ticket_other"},
         {"TicketingPrefsSweep: cleared 9 leftover ticketing pref(s)"}},
        {"none", {"device_id", "user"}, {"device_id", "user"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts each row without keys left by the previous one.
        QFile::remove(path);
        {
            auto prefs = openPrefs();
            store(*prefs, c.stored);
            EXPECT_EQ(sweepLog(prefs), c.log);
        }
        // Removed from the file too, not only from memory.
        EXPECT_EQ(openPrefs()->keys(), c.kept);
    }
}

TEST_F(TicketingPrefsSweepTest, AFailureIsLoggedAndTheSweepStillReturns) {
    // Skips openPrefs, because its init() is the step this test leaves out.
    auto prefs = std::make_shared<SharedPrefUtils>(path); // never loaded
    const QStringList log = sweepLog(prefs);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("TicketingPrefsSweep: sweep failed")));
}

TEST_F(TicketingPrefsSweepTest, RemovalsThatCannotBeWrittenOutAreNotReportedAsCleared) {
    // A file where the store's folder should be: every write fails.
    QFile blocker(dirs.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    path = dirs.filePath(QStringLiteral("blocker/prefs.json"));

    // Opening still succeeds, as no file there is no error; it is the writes that fail.
    auto prefs = openPrefs();
    for (const char* key : {"ticket_user_id", "ticketing_filter_x"}) {
        // The saves return false, yet the keys remain in memory, so the sweep below still finds
        // two to remove.
        EXPECT_EQ(runTask(prefs->saveString(QLatin1String(key), QStringLiteral("v"))), false);
    }
    EXPECT_EQ(sweepLog(prefs),
              QStringList({"TicketingPrefsSweep: sweep failed: 2 of 2 key(s) not written out"}));
}
