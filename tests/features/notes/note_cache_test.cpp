/*
 * Checks the local note cache against a real database file: which rows a company reads back, where
 * its sync cursor comes from, and what reconciling, deleting and clearing remove. Rows go in
 * through cache or the data source, and raw SQL then shows what was stored. The cursor depends on
 * both stores, the rows in the database and a preference per company, so the tests vary the two
 * together. Companies share one table, and several tests keep a second company's rows to show that
 * they stay untouched.
 */
#include "notes_test_support.h"

#include "core/cleaners/cleaner_providers.h"
#include "core/cleaners/local_data_cleaner.h"
#include "dev_log_capture.h"
#include "features/notes/data/db/cached_notes_dao.h"
#include "features/notes/presentation/providers/note_providers.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"
#include "shared/env.h"

class NoteCacheTest : public NotesFixture {};

TEST_F(NoteCacheTest, ReadsTheThirtyNewestCreatedOfTheCompany) {
    cache("c1", noteRows(45));
    cache("c2", noteRows(3, QStringLiteral("other")));
    const QList<Note> notes = awaitCache(local->getNotes("c1"));
    // The ids run from n0 to n44, so the thirty newest end at n15, which is 44 - 29.
    ASSERT_EQ(notes.size(), 30);
    EXPECT_EQ(notes.first().id, QStringLiteral("n44"));
    EXPECT_EQ(notes.last().id, QStringLiteral("n15"));
    EXPECT_EQ(noteIds(awaitCache(local->getNotes("c2"))),
              (QStringList{"other2", "other1", "other0"}));
}

// The order of the sources is fixed: without rows there is no cursor at all, then the preference
// counts, then the newest row's updated_at. "Newest" goes by update and not by creation: row a is
// created at 1 and updated at 8, row b is created at 2 and updated at 3, and the cursor is a's
// 08:00.
TEST_F(NoteCacheTest, FindsTheCursorByTheRowsAndThePreference) {
    struct Case {
        const char* name;
        QList<QJsonObject> rows;
        QString preference;
        std::optional<QString> cursor;
    };
    QJsonObject withoutTime = noteRow("x", 9);
    withoutTime.remove("updated_at");
    const Case cases[] = {
        {"no rows, though the preference holds one", {}, "2026-03-02T05:00:00.5Z", std::nullopt},
        {"the preference wins",
         {noteRow("a", 1, 8)},
         "2026-03-02T05:00:00.5Z",
         QStringLiteral("2026-03-02T05:00:00.5Z")},
        {"the newest row's text, as stored",
         {noteRow("a", 1, 8), noteRow("b", 2, 3)},
         "",
         QStringLiteral("2026-03-02T08:00:00Z")},
        {"a newest row without updated_at", {withoutTime}, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses company c1, so the rows and the preference of the case before have to go
        // first.
        exec("DELETE FROM cached_notes");
        awaitCache(prefs->remove(NoteLocalDataSource::cursorKey("c1")));
        QJsonArray rows;
        for (const QJsonObject& row : c.rows) {
            rows.append(row);
        }
        cache("c1", rows);
        // An empty preference in the table means that the key is not written at all.
        if (!c.preference.isEmpty()) {
            savePref(NoteLocalDataSource::cursorKey("c1"), c.preference);
        }
        EXPECT_EQ(awaitCache(local->getSince("c1")), c.cursor);
    }
}

TEST_F(NoteCacheTest, ABrokenRowIsSkippedButStillCountsAsNewest) {
    cache("c1", QJsonArray{noteRow("a", 1), noteRow("b", 2)});
    // Only the JSON text is broken. The columns stay readable and updated_at moves 100000 seconds
    // ahead, so b is the newest row beyond doubt.
    exec("UPDATE cached_notes SET raw_json = '{broken', updated_at = updated_at + 100000 "
         "WHERE note_id = 'b'");
    DevLogCapture log;
    EXPECT_EQ(noteIds(awaitCache(local->getNotes("c1"))), QStringList{"a"});
    EXPECT_TRUE(log.lines.filter("NoteLocalDataSource: row parse failed: b").size() == 1);
    // newestRow still finds b, since it does not depend on the JSON being readable.
    const std::optional<CachedNoteRow> newest = awaitCache(db->cachedNotesDao().newestRow("c1"));
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->noteId, QStringLiteral("b"));
    // There is no falling back to row a. The newest row alone decides, and when its JSON cannot be
    // read the answer is no cursor and a log line.
    EXPECT_EQ(awaitCache(local->getSince("c1")), std::nullopt);
    EXPECT_EQ(log.lines.filter("NoteLocalDataSource: getSince failed").size(), 1);
    // The row stays for the next sync to write afresh.
    EXPECT_EQ(rowCount("c1"), 2);
}

TEST_F(NoteCacheTest, NotesWithoutIdOrSourceAreNeverWritten) {
    const Note read = noteOf(noteRow("a", 1));
    Note withoutId = noteOf(noteRow("", 1));
    // A note made by copyWith no longer counts as one read from the server, so it is left out
    // although it has an id.
    const Note copy = NoteModel::copyWith(noteOf(noteRow("c", 1)), "[]", true);
    awaitCache(local->upsertNotes(QDateTime::currentDateTime(), "c1", {read, withoutId, copy}));
    // The query spans the whole table, so a plain "a" proves that neither of the other two notes
    // was written.
    EXPECT_EQ(scalar("SELECT group_concat(note_id) FROM cached_notes"), QStringLiteral("a"));
    // Times stored as whole seconds.
    EXPECT_EQ(scalarInt("SELECT created_at FROM cached_notes"), read.createdAt.toSecsSinceEpoch());
}

TEST_F(NoteCacheTest, ReconcilePrunesWhatTheFirstPageNoLongerVouchesFor) {
    struct Case {
        const char* name;
        bool complete;
        QList<QJsonObject> page;
        QString kept;
    };
    // Without a creation time the page offers no floor to compare with, and the expected result is
    // that each row missing from the page goes.
    QJsonObject unknownA = noteRow("pa", 0);
    unknownA.remove("created_at");
    unknownA.remove("updated_at");
    const Case cases[] = {
        {"complete page: every other row goes", true, {noteRow("p1", 12)}, "p1"},
        {"incomplete page: only rows created since its oldest note go",
         false,
         {noteRow("p1", 12), noteRow("p2", 10)},
         "old1,old2,p1,p2"},
        {"incomplete page whose notes lack a creation time", false, {unknownA}, "pa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM cached_notes");
        // Created at 08:00 and 09:59:59 (kept by a 10:00 floor), 10:00 and 11:00 (pruned).
        QJsonObject justBefore = noteRow("old2", 9);
        // Cached times are whole seconds, so 09:59:59.900 has to be cut to 09:59:59. Rounded up it
        // would become 10:00, meet the floor set by p2 and be pruned. The floor itself is
        // included, which is why at10 goes.
        justBefore.insert("created_at", "2026-03-02T09:59:59.900Z");
        cache("c1", QJsonArray{noteRow("old1", 8), justBefore, noteRow("at10", 10),
                               noteRow("new11", 11)});
        cache("c2", QJsonArray{noteRow("elsewhere", 11)});
        QList<Note> page;
        for (const QJsonObject& row : c.page) {
            page.append(noteOf(row));
        }
        DevLogCapture log;
        awaitCache(local->reconcileNotes(QDateTime::currentDateTime(), "c1", c.complete, page));
        // The inner query sorts the ids because group_concat alone promises no order.
        EXPECT_EQ(scalar("SELECT group_concat(note_id) FROM (SELECT note_id FROM cached_notes "
                         "WHERE company_id = 'c1' ORDER BY note_id)"),
                  c.kept);
        // The row of c2 was created at 11:00, after the floor, so it would be lost if pruning
        // ignored the company.
        EXPECT_EQ(rowCount("c2"), 1);
        EXPECT_EQ(log.lines.filter("[CachedNotesDao] reconcileList company=c1 upserts=").size(), 1);
    }
}

TEST_F(NoteCacheTest, DeleteTouchesOneCompanyAndClearAllEveryone) {
    cache("c1", QJsonArray{noteRow("a", 1), noteRow("b", 2)});
    // Both companies hold a note with the id "a", so a delete by id alone would take both rows.
    cache("c2", QJsonArray{noteRow("a", 1)});
    awaitCache(local->deleteById("c1", "a"));
    EXPECT_EQ(rowCount("c1"), 1);
    EXPECT_EQ(rowCount("c2"), 1);

    savePref("note_sync_cursor_c1", "x");
    savePref("note_sync_cursor_c2", "y");
    // The bare key without a company goes too. The draft and the meeting minute cursor below have
    // similar names but do not start with "note_sync_cursor", and they stay.
    savePref("note_sync_cursor", "bare");
    savePref("note_draft_c1", "{}");
    savePref("meeting_minute_sync_cursor_c1", "z");
    awaitCache(local->clearAll());
    EXPECT_EQ(scalarInt("SELECT COUNT(*) FROM cached_notes"), 0);
    for (const char* gone : {"note_sync_cursor_c1", "note_sync_cursor_c2", "note_sync_cursor"}) {
        EXPECT_FALSE(prefs->containsKey(QString::fromLatin1(gone))) << gone;
    }
    EXPECT_TRUE(prefs->containsKey("note_draft_c1"));
    EXPECT_TRUE(prefs->containsKey("meeting_minute_sync_cursor_c1"));
}

TEST_F(NoteCacheTest, TheCursorIsStoredAsPlainTextPerCompany) {
    cache("c1", QJsonArray{noteRow("a", 1)});
    // The cursor has six decimals and must come back unchanged. QDateTime keeps milliseconds only,
    // so a round trip through it would lose the last three digits.
    awaitCache(local->setSince("c1", "2026-03-02T09:00:00.123456Z"));
    EXPECT_EQ(cursorPref(), QStringLiteral("2026-03-02T09:00:00.123456Z"));
    EXPECT_EQ(awaitCache(local->getSince("c1")), QStringLiteral("2026-03-02T09:00:00.123456Z"));
    awaitCache(local->clearSince("c1"));
    EXPECT_FALSE(prefs->containsKey("note_sync_cursor_c1"));
    // With the preference gone the cursor falls back to the row, whose updated_at equals its
    // creation time of 01:00.
    EXPECT_EQ(awaitCache(local->getSince("c1")), QStringLiteral("2026-03-02T01:00:00Z"));
}

TEST_F(NoteCacheTest, TheSeventhServerCacheCleanerWipesRowsAndCursors) {
    cache("c1", QJsonArray{noteRow("a", 1)});
    cache("c2", QJsonArray{noteRow("b", 1)});
    savePref("note_sync_cursor_c1", "x");
    savePref("note_sync_cursor_c2", "y");
    savePref("member_sync_cursor_c1", "kept");

    // Other stores of the list build their remote clients; nothing is requested.
    Env::setOverrideForTesting(QStringLiteral("DEFAULT_URL"), QStringLiteral("http://127.0.0.1:9"));
    Env::setOverrideForTesting(QStringLiteral("X_API_KEY"), QStringLiteral("test"));
    VirtualTimeSource time;
    // The fixture goes on owning the database. The empty deleter lets the provider have the
    // shared_ptr it needs without deleting the object a second time.
    std::shared_ptr<AppDatabase> shared(db.get(), [](AppDatabase*) {});
    ProviderContainer container({appDatabaseProvider.overrideWithValue(shared),
                                 noteLocalDataSourceProvider.overrideWithValue(local)},
                                &time);
    const LocalDataCleanerList cleaners = container.read(serverCacheCleanersProvider);
    ASSERT_GE(cleaners.size(), 7u);
    // The position in the list is part of what is tested: index 6 is the seventh cleaner, and the
    // size check above keeps the access in range.
    EXPECT_EQ(cleaners[6]->name(), QStringLiteral("note_cache"));
    awaitCache(cleaners[6]->clear());
    EXPECT_EQ(scalarInt("SELECT COUNT(*) FROM cached_notes"), 0);
    EXPECT_FALSE(prefs->containsKey("note_sync_cursor_c1"));
    EXPECT_FALSE(prefs->containsKey("note_sync_cursor_c2"));
    EXPECT_EQ(prefs->getString("member_sync_cursor_c1"), QStringLiteral("kept"));
    // The container is disposed of while the clock, the database and the overridden settings it
    // was built with are still there; the settings are then reset for later tests.
    container.dispose();
    Env::clearOverridesForTesting();
}
