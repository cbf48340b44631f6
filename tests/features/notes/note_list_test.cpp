/*
 * Checks how the note list combines server pages, the cache table, the sync cursor and socket
 * results. Opening shows the cache if it has rows and asks for page 1 otherwise, while an explicit
 * load() goes to the server. A socket result or a recheck makes an older request stale, and some
 * tests hold a page back to create that overlap. Cached notes are shown newest first but a server
 * page keeps the order it was sent in, so the same rows can be expected as s0, s1 in one test and
 * s1, s0 in another.
 */
#include "note_list_fixture.h"

#include "dev_log_capture.h"
#include "features/notes/data/models/note_sync_response_model.h"

class NoteListTest : public NoteListFixture {};

TEST_F(NoteListTest, AFreshListOpensFromTheCacheWithoutAskingForAPage) {
    struct Case {
        int cached;
        int shown;
        bool hasMore;
    };
    // The first page takes 30 notes: 45 cached rows fill it and leave 15, so there is more to
    // show, while 12 rows fit whole.
    for (const Case& c : {Case{45, 30, true}, Case{12, 12, false}}) {
        SCOPED_TRACE(c.cached);
        // Both cases share one database and one backend, so the rows and the request log of the
        // first must not leak into the second.
        exec("DELETE FROM cached_notes");
        h.backend.clearRequests();
        cache("c1", noteRows(c.cached));
        start();
        waitLoaded();
        EXPECT_EQ(state().notes.size(), c.shown);
        EXPECT_EQ(state().hasMore, c.hasMore);
        EXPECT_EQ(state().error, std::nullopt);
        EXPECT_EQ(pageRequests(1), 0);
        // Called by hand to end this case's container. After the last case the framework calls it
        // again and finds the container null.
        TearDown();
        container.reset();
    }
}

TEST_F(NoteListTest, WithoutCacheItLoadsUntilPageOneThenReconcilesAndDropsTheCursor) {
    // An old cursor has to exist beforehand, or finding it empty after the load would prove
    // nothing.
    savePref(NoteLocalDataSource::cursorKey("c1"), "2026-03-01T00:00:00Z");
    heldPages = {1};
    start();
    ASSERT_TRUE(spinUntil([&] { return held.count(1) > 0; }));
    EXPECT_TRUE(state().isLoading);
    release(1);
    waitLoaded();
    EXPECT_EQ(shownIds(), (QStringList{"s0", "s1", "s2"}));
    EXPECT_EQ(rowCount("c1"), 3);
    EXPECT_TRUE(cursorPref().isEmpty());
    // Now the newest cached row's text is the cursor.
    EXPECT_EQ(awaitCache(repository->getCachedNoteSince("c1")),
              QStringLiteral("2026-03-02T00:02:00Z"));
}

TEST_F(NoteListTest, FiltersGoToTheServerAndLeaveTheCacheAlone) {
    pages[1] = notePage(QJsonArray{noteRow("hit", 5)}, 1, 1);
    cache("c1", noteRows(4, "cached"));
    start();
    waitLoaded();
    ASSERT_EQ(state().notes.size(), 4);

    container->read(noteSearchQueryProvider).set(QStringLiteral("milk"));
    ASSERT_TRUE(spinUntil([&] { return shownIds() == QStringList{"hit"}; }));
    settle();
    const FakeHttpRequest search = h.backend.requestsTo("/notes", "GET").last();
    EXPECT_EQ(search.query.queryItemValue("search"), QStringLiteral("milk"));
    EXPECT_EQ(rowCount("c1"), 4);

    // A socket result is ignored while a filter is in force.
    const int checks = requestsTo("/notes/check") + requestsTo("/notes/sync");
    postSocketResult(SocketCheckResult{.needToSync = true});
    settle();
    EXPECT_EQ(requestsTo("/notes/check") + requestsTo("/notes/sync"), checks);
    EXPECT_EQ(shownIds(), QStringList{"hit"});

    container->read(noteSearchQueryProvider).set(QString());
    // The cached start sent no page request, so the last one is the search until the reload goes
    // out. Waiting for that first keeps waitLoaded() from returning on the state before the
    // reload.
    ASSERT_TRUE(spinUntil([&] {
        return !h.backend.requestsTo("/notes", "GET").last().query.hasQueryItem("search");
    }));
    waitLoaded();
    // Unfiltered page 1 reconciles: a complete page vouches for every row.
    EXPECT_EQ(scalar("SELECT group_concat(note_id) FROM cached_notes"), QStringLiteral("hit"));

    container->read(noteSelectedTagIdsProvider).set({"t1", "t2"});
    ASSERT_TRUE(spinUntil([&] {
        // Each tag id becomes its own "tags[]" item. Decoding fully makes the comparison
        // independent of how the brackets are escaped.
        return h.backend.requestsTo("/notes", "GET")
            .last()
            .query.toString(QUrl::FullyDecoded)
            .endsWith("tags[]=t1&tags[]=t2");
    }));
}

TEST_F(NoteListTest, AFailedReloadKeepsTheShownNotesWithoutAnError) {
    cache("c1", noteRows(20));
    start();
    waitLoaded();
    failPages = true;
    // With notes on screen the failure shows up only in the log, so capturing has to begin before
    // load() runs.
    DevLogCapture log;
    runTask(list().load());
    EXPECT_EQ(state().notes.size(), 20);
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(state().error, std::nullopt);
    EXPECT_EQ(log.lines.filter("NoteListNotifier: load error - down").size(), 1);
}

TEST_F(NoteListTest, AnEmptyListShowsTheFailureAndIgnoresSocketResultsWhileLoading) {
    failPages = true;
    heldPages = {1};
    start();
    ASSERT_TRUE(spinUntil([&] { return held.count(1) > 0; }));
    // Page 1 is still held here, so the list is loading. Had the reset been taken, a second
    // request for page 1 could appear in the count below.
    postSocketResult(SocketCheckResult{.reset = true});
    settle();
    EXPECT_EQ(pageRequests(1), 1);
    release(1);
    waitLoaded();
    EXPECT_EQ(state().error, QStringLiteral("down"));
}

TEST_F(NoteListTest, AStaleLoadMoreIsDroppedAndTheListCanPageAgain) {
    pages[1] = notePage(noteRows(30, "p"), 1, 2);
    // p5 repeats an id from page 1 and q is new, so the 30 notes plus these two rows give 31
    // notes, not 32.
    pages[2] = notePage(QJsonArray{noteRow("p5", 1, 1, "page two version"), noteRow("q", 1)}, 2, 2);
    start();
    waitLoaded();
    ASSERT_TRUE(state().hasMore);
    heldPages = {2};
    auto paging = list().loadMore();
    ASSERT_TRUE(spinUntil([&] { return held.count(2) > 0; }));
    EXPECT_TRUE(state().isLoadingMore);
    // A socket result starts a newer generation meanwhile.
    runTask(list().applySocketCheckResult(NoteCheckResult{.needToSync = false}));
    // The late reply is a good one but belongs to the older generation: the paging task still
    // finishes and clears isLoadingMore, yet the list stays at 30.
    release(2);
    ASSERT_TRUE(runTask(std::move(paging)));
    EXPECT_FALSE(state().isLoadingMore);
    EXPECT_EQ(state().notes.size(), 30);

    // The next scroll pages again, and a repeated note keeps its place with the new version.
    runTask(list().loadMore());
    ASSERT_EQ(state().notes.size(), 31);
    EXPECT_EQ(state().notes[5].id, QStringLiteral("p5"));
    EXPECT_EQ(state().notes[5].title, QStringLiteral("page two version"));
    EXPECT_EQ(state().notes.last().id, QStringLiteral("q"));
    EXPECT_FALSE(state().hasMore);
    EXPECT_EQ(state().currentPage, 2);
    // Further pages never reach the cache.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cached_notes WHERE note_id = 'q'"), QStringLiteral("0"));
}

TEST_F(NoteListTest, AFailedFurtherPageWaitsForItsRetry) {
    // Page 1 reports a second page that `pages` does not contain, so the request for it gets a
    // 500.
    pages[1] = notePage(noteRows(30, "p"), 1, 2);
    start();
    waitLoaded();
    runTask(list().loadMore());
    EXPECT_TRUE(state().loadMoreError);
    // The stored error turns this call away before any request, which keeps the count at 1. Only
    // retryLoadMore() gets past it.
    runTask(list().loadMore());
    EXPECT_EQ(pageRequests(2), 1);
    pages[2] = notePage(QJsonArray{noteRow("q", 1)}, 2, 2);
    runTask(list().retryLoadMore());
    EXPECT_EQ(state().loadMoreError, std::nullopt);
    EXPECT_EQ(state().notes.size(), 31);
}

TEST_F(NoteListTest, ALockChangePatchesAShownNoteAndDropsItsRow) {
    cache("c1", noteRows(3, "s"));
    start();
    waitLoaded();
    const QStringList before = shownIds();
    // No shown note has this id, so the cache must keep its 3 rows.
    list().applyLockChange(QStringLiteral("[locked]"), QStringLiteral("elsewhere"), true);
    settle();
    EXPECT_EQ(rowCount("c1"), 3);

    list().applyLockChange(QStringLiteral("[readable]"), QStringLiteral("s1"), true);
    EXPECT_EQ(shownIds(), before);
    const Note& patched = state().notes[1];
    EXPECT_EQ(patched.context, QStringLiteral("[readable]"));
    EXPECT_TRUE(patched.isLocked);
    EXPECT_EQ(patched.title, QStringLiteral("Note"));
    // applyLockChange() returns before the row is gone, so the deletion has to be waited for.
    ASSERT_TRUE(spinUntil([&] { return rowCount("c1") == 2; }));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cached_notes WHERE note_id = 's1'"),
              QStringLiteral("0"));
}

TEST_F(NoteListTest, ASyncShowsTheThirtyNewestCachedAsPageOne) {
    pages[1] = notePage(noteRows(30, "p"), 1, 2);
    pages[2] = notePage(noteRows(15, "r"), 2, 2);
    start();
    waitLoaded();
    runTask(list().loadMore());
    ASSERT_EQ(state().notes.size(), 45);
    savePref(NoteLocalDataSource::cursorKey("c1"), "2026-03-02T00:29:00Z");
    QJsonArray changed{noteRow("fresh", 23)};
    // Together with "fresh" this leaves the cache at 30 rows: 30 from page 1, plus one added,
    // minus p29. The 15 rows of page 2 were never cached, so the shown list shrinks from 45 to 30.
    QJsonObject deleted{
        {"id", "p29"}, {"is_deleted", true}, {"updated_at", "2026-03-02T23:30:00Z"}};
    changed.append(deleted);
    syncBody = QJsonObject{{"data", changed}};
    runTask(list().applySocketCheckResult(NoteCheckResult{.needToSync = true}));
    EXPECT_EQ(requestsTo("/notes/sync"), 1);
    EXPECT_EQ(h.backend.requestsTo("/notes/sync", "GET")
                  .last()
                  .query.queryItemValue("since", QUrl::FullyDecoded),
              QStringLiteral("2026-03-02T00:29:00Z"));
    ASSERT_EQ(state().notes.size(), 30);
    EXPECT_EQ(state().notes.first().id, QStringLiteral("fresh"));
    EXPECT_FALSE(shownIds().contains("p29"));
    EXPECT_EQ(state().currentPage, 1);
    // Page 2 of 2 had ended the paging. Being back on page 1 with a full 30 notes opens it again.
    EXPECT_TRUE(state().hasMore);
    // The new cursor is the updated_at of the deleted entry, so deletions move it forward too.
    EXPECT_EQ(cursorPref(), QStringLiteral("2026-03-02T23:30:00Z"));
}

TEST_F(NoteListTest, WorkThatSupersedesALoadEndsTheLoadingState) {
    cache("c1", noteRows(2, "s"));
    start();
    waitLoaded();
    // A reload after an action goes to the server and is held there.
    heldPages = {1};
    auto loading = list().load();
    ASSERT_TRUE(spinUntil([&] { return held.count(1) > 0; }));
    EXPECT_TRUE(state().isLoading);
    // A recheck supersedes it; its check finds nothing to sync.
    runTask(list().recheck());
    EXPECT_EQ(requestsTo("/notes/check"), 1);
    EXPECT_FALSE(state().isLoading);
    release(1);
    runTask(std::move(loading));
    // The released page holds s0, s1 and s2. Had the stale reply been applied, s2 would be listed
    // and the order would be the server's.
    EXPECT_EQ(shownIds(), (QStringList{"s1", "s0"}));
    // No longer loading, so socket results and further pages are taken again.
    syncBody = QJsonObject{{"data", QJsonArray{noteRow("late", 22)}}};
    runTask(list().applySocketCheckResult(NoteCheckResult{.needToSync = true}));
    EXPECT_EQ(shownIds().first(), QStringLiteral("late"));
}
