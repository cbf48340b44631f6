/*
 * Checks how the meeting list loads its first page, appends further ones, reloads on change hints
 * and drops removed rows. The tests start the list, change what the backend will answer, run one
 * of the notifier's tasks and then compare its state with the number of requests per page. That
 * count is what tells a reload from a skipped one. Where timing matters, an answer is held back so
 * that another event can come in between.
 */
#include "meeting_minute_list_fixture.h"

#include "dev_log_capture.h"

namespace {

using MeetingMinuteListTest = MeetingMinuteListFixture;

TEST_F(MeetingMinuteListTest, FirstPageOfTheSelectedDayWithItsPaging) {
    start();
    EXPECT_EQ(shownIds(), (QStringList{"a", "b"}));
    EXPECT_TRUE(state().hasMore);
    EXPECT_EQ(state().currentPage, 1);
    EXPECT_FALSE(state().error);
    const auto request = h.backend.requestsTo("/meeting-minutes", "GET").first();
    const QString today = h.time.now().toLocalTime().date().toString("yyyy-MM-dd");
    EXPECT_EQ(request.query.queryItemValue("start_date"), today);
    EXPECT_EQ(request.query.queryItemValue("end_date"), today);
    EXPECT_EQ(checkRequests(), 1) << "the baseline check goes out beside the page";
}

TEST_F(MeetingMinuteListTest, HintsReloadOnlyForChangesNewerThanTheBaseline) {
    enum class Via { recheck, socket };
    struct Case {
        const char* what;
        int baselineStatus;
        const char* baselineLatest;
        Via via;
        // A nullptr in the table still fills the optional, with a null pointer inside, so
        // *c.hintLatest is valid in each case and null means a hint without a time.
        std::optional<const char*> hintLatest;
        bool reset;
        bool reloads;
    } const cases[] = {
        {"failed baseline", 500, nullptr, Via::recheck, "2026-03-02T06:00:00Z", false, true},
        {"failed baseline, socket", 500, nullptr, Via::socket, "2026-03-02T06:00:00Z", false, true},
        {"equal time", 200, "2026-03-02T06:00:00Z", Via::recheck, "2026-03-02T06:00:00Z", false,
         false},
        {"equal time, socket", 200, "2026-03-02T06:00:00Z", Via::socket, "2026-03-02T06:00:00Z",
         false, false},
        {"later", 200, "2026-03-02T06:00:00Z", Via::recheck, "2026-03-02T06:00:01Z", false, true},
        {"later, socket", 200, "2026-03-02T06:00:00Z", Via::socket, "2026-03-02T07:00:00Z", false,
         true},
        {"reset", 200, "2026-03-02T06:00:00Z", Via::socket, "2026-03-02T06:00:00Z", true, true},
        {"no time in the hint", 200, "2026-03-02T06:00:00Z", Via::recheck, nullptr, false, false},
        {"no time in the baseline", 200, nullptr, Via::recheck, "2026-03-02T06:00:00Z", false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The backend outlives each round, so its log is emptied; otherwise start() would see the
        // old page request and the counts would add up.
        h.backend.clearRequests();
        checkStatus = c.baselineStatus;
        checkBody = minuteCheckReply(c.baselineLatest);
        start();
        ASSERT_EQ(pageRequests(1), 1);
        // From here on the reply is the hint, not the baseline. With 06:00:00 as baseline,
        // 06:00:01 reloads and 06:00:00 doesn't, unless reset is set; with no baseline time, a
        // hint that has a time reloads.
        checkStatus = 200;
        checkBody = minuteCheckReply(*c.hintLatest, c.reset);
        if (c.via == Via::recheck) {
            ASSERT_TRUE(runTask(list().recheck()));
        } else {
            container->read(meetingMinuteSocketCheckResultProvider)
                .post(SocketCheckResult{.needToSync = true,
                                        .reset = c.reset,
                                        .latestUpdatedAt =
                                            *c.hintLatest
                                                ? QDateTime::fromString(*c.hintLatest, Qt::ISODate)
                                                : QDateTime()});
        }
        settle();
        EXPECT_EQ(pageRequests(1), c.reloads ? 2 : 1);
        TearDown();
        subscriptions.clear();
        container.reset();
    }
}

TEST_F(MeetingMinuteListTest, SocketRepliesDuringALoadOrFromBeforeAreDropped) {
    // A reply posted before the list exists is not replayed to it.
    container = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{
            meetingMinuteRepositoryProvider.overrideWithValue(repository),
            meetingMinuteCompanyIdProvider.overrideWithValue(QStringLiteral("c1")),
        },
        &h.time);
    // reset would force a reload on its own, so a single page request at the end shows that both
    // posts were dropped.
    container->read(meetingMinuteSocketCheckResultProvider).post(SocketCheckResult{.reset = true});
    heldPages.insert(1);
    subscriptions.push_back(container->listen(meetingMinuteListNotifierProvider, [] {}));
    // Page 1 is now asked for but unanswered, so the next post falls in the middle of the load.
    ASSERT_TRUE(spinUntil([&] { return held.count(1) > 0; }));
    container->read(meetingMinuteSocketCheckResultProvider).post(SocketCheckResult{.reset = true});
    release(1);
    waitLoaded();
    settle();
    EXPECT_EQ(pageRequests(1), 1);
    EXPECT_EQ(shownIds(), (QStringList{"a", "b"}));
}

TEST_F(MeetingMinuteListTest, AFailedNextPageWaitsForItsRetry) {
    start();
    ASSERT_TRUE(runTask(list().loadMore()));
    // The table has no page 2, so the reply is an array with status 200, which the list can't read
    // as a page.
    EXPECT_EQ(state().loadMoreError, "Failed to load meeting minutes") << "page 2 is not a page";
    EXPECT_FALSE(state().isLoadingMore);
    ASSERT_TRUE(runTask(list().loadMore()));
    // The stored error blocks loadMore, so only the retry call sends the request again.
    EXPECT_EQ(pageRequests(2), 1) << "scrolling does not retry";

    pages[2] = minuteListPage({"c"}, 2, 2);
    ASSERT_TRUE(runTask(list().retryLoadMore()));
    EXPECT_EQ(pageRequests(2), 2) << "the same page again";
    EXPECT_FALSE(state().loadMoreError);
    EXPECT_EQ(shownIds(), (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(state().hasMore);
    ASSERT_TRUE(runTask(list().loadMore()));
    EXPECT_EQ(pageRequests(3), 0) << "no page after the last";
}

TEST_F(MeetingMinuteListTest, NextPageKeepsShownRowsAndIsCached) {
    start();
    // "b" is already shown and "c" comes twice, so of three rows only one is added.
    pages[2] = minuteListPage({"b", "c", "c"}, 2, 2, "From page 2");
    ASSERT_TRUE(runTask(list().loadMore()));
    EXPECT_EQ(shownIds(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(state().minutes[1].title, "Shown") << "a shown row keeps its content";
    EXPECT_EQ(state().currentPage, 2);
    // Two rows, since the repeated "c" is stored once. "a" is missing from the cache because only
    // the added page is written here.
    ASSERT_TRUE(spinUntil([&] {
        return scalarInt("SELECT COUNT(*) FROM cached_meeting_minutes WHERE company_id = 'c1'") ==
               2;
    }));
    EXPECT_EQ(scalar("SELECT group_concat(minute_id) FROM (SELECT minute_id FROM "
                     "cached_meeting_minutes ORDER BY minute_id)"),
              "b,c")
        << "page 2's rows, not page 1's";
}

TEST_F(MeetingMinuteListTest, AReloadDropsTheNextPageInFlight) {
    start();
    pages[2] = minuteListPage({"c"}, 2, 2);
    heldPages.insert(2);
    TaskResult<void> more(list().loadMore());
    ASSERT_TRUE(spinUntil([&] { return held.count(2) > 0; }));
    EXPECT_TRUE(state().isLoadingMore);
    pages[1] = minuteListPage({"x"}, 1, 2);
    // The reload makes the page 2 request stale: its answer belongs to the old list and must not
    // add "c" below "x".
    ASSERT_TRUE(runTask(list().load()));
    EXPECT_EQ(shownIds(), QStringList{"x"});
    release(2);
    ASSERT_TRUE(spinUntil([&] { return more.isDone(); }));
    EXPECT_EQ(shownIds(), QStringList{"x"});
    EXPECT_FALSE(state().isLoadingMore);
    // The guard was released: scrolling loads page 2 again.
    ASSERT_TRUE(runTask(list().loadMore()));
    EXPECT_EQ(pageRequests(2), 2);
}

TEST_F(MeetingMinuteListTest, AFailingLoadKeepsTheRows) {
    start();
    DevLogCapture log;
    // Without its entry page 1 gets the unreadable reply, and the old rows have to survive it.
    pages.erase(1);
    ASSERT_TRUE(runTask(list().load()));
    EXPECT_EQ(state().error, "Failed to load meeting minutes");
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(shownIds(), (QStringList{"a", "b"}));
    EXPECT_TRUE(log.lines.contains(
        "MeetingMinuteListNotifier: load error - Failed to load meeting minutes"));
}

TEST_F(MeetingMinuteListTest, RemovingTheSelectedMinuteClearsTheSelection) {
    start();
    // Loading page 1 doesn't fill the table by itself, so the rows are cached by hand to give
    // removeMinute something to delete there.
    awaitCache(repository->cacheMinutes("c1", state().minutes));
    auto& selected = container->read(meetingMinuteSelectedIdProvider);
    selected.set(QStringLiteral("b"));
    EXPECT_EQ(container->read(selectedMeetingMinuteProvider)->id, "b");
    ASSERT_TRUE(runTask(list().removeMinute("b")));
    EXPECT_EQ(shownIds(), QStringList{"a"});
    EXPECT_EQ(selected.state(), std::nullopt);
    // With no id selected the provider falls back to the first row, here "a"; with no rows left it
    // gives nullopt.
    EXPECT_EQ(container->read(selectedMeetingMinuteProvider)->id, "a");
    EXPECT_EQ(scalar("SELECT group_concat(minute_id) FROM cached_meeting_minutes"), "a");
    ASSERT_TRUE(runTask(list().removeMinute("a")));
    EXPECT_EQ(container->read(selectedMeetingMinuteProvider), std::nullopt);
}

} // namespace
