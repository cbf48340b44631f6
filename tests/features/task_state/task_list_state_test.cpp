/*
 * Drives the task list notifier against an in-memory task server and checks paging, row changes,
 * completion, reloads and disposal. A ListFixture keeps the page's and the list's subscriptions
 * open; a test fills `world` and then runs the event loop through settle(), so the first load
 * finds those tasks. To look at the state between a request and its reply, a test parks replies
 * with `world.hold`, acts or asserts, and then calls `world.release()`. Expectations read the
 * notifier's state, the requests the server received, rebuild counts and log lines.
 */
#include "task_state_fixture.h"

#include "dev_log_capture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

using Lane = WorkRequestBoardStatus;

// A task page of one scope's list, with the scope's state watched as the page does.
struct ListFixture : TaskStateHarness {
    // The base class is built before this body runs, so `container` is ready to be listened to.
    explicit ListFixture(TaskScope scope = TaskScope::mine) : scope(scope) {
        pageSub = container.listen(myTasksNotifierProvider(scope), [](const MyTasksState&) {});
        listSub = container.listen(taskListNotifierProvider(scope),
                                   [](const AsyncValue<TaskListState>&) {});
    }
    // Puts `count` tasks into the world in lane `lane` of the scope.
    void addTasks(int count, const QString& lane = QStringLiteral("todo"), int from = 1) {
        for (int i = from; i < from + count; ++i) {
            // For createdByMe the rows are assigned to u3 and created by u1, so they pass that
            // list's filter but not the one for mine. Ids count up from `from`: addTasks(3) adds
            // "1", "2" and "3".
            TaskRowSpec spec{.id = QString::number(i), .lane = lane};
            if (scope == TaskScope::createdByMe) {
                spec.assigneeId = "u3";
                spec.createdBy = "u1";
            }
            world.add(spec);
        }
    }
    TaskListNotifier& list() { return container.read(taskListNotifierProvider(scope)); }
    MyTasksNotifier& page() { return container.read(myTasksNotifierProvider(scope)); }
    // Asks the container each time instead of keeping a state, so a check made after a rebuild
    // sees the current one.
    const AsyncValue<TaskListState>& value() { return list().state(); }
    // Needs a value to be there: wait for loaded() before the first use.
    const TaskListState& rows() { return value().value(); }
    // A value alone is not enough, since a reload must have finished before a test compares rows.
    bool loaded() { return value().hasValue() && !value().isLoading(); }
    int requests() { return int(world.listRequests().size()); }

    TaskScope scope;
    // Members are destroyed before the base class, so both subscriptions end while `container`
    // still exists. A test may end them earlier with letGo().
    ProviderSubscription pageSub;
    ProviderSubscription listSub;
};

// A row as the server later sends it: moved to `lane`, completed when that is the lane.
Task changedRow(Task row, Lane lane) {
    // `row` is a copy, so the list keeps its own row until the notifier is given the result. A
    // move to a lane other than completed leaves `status` as it was.
    row.boardStatus = lane;
    if (lane == Lane::completed) {
        row.status = TaskStatus::completed;
    }
    return row;
}

} // namespace

TEST(TaskListNotifierTest, LoadsPageOneOfTheAppliedQueryAndOneNextPageAtATime) {
    ListFixture s;
    // At 30 rows a page, 70 tasks make three pages of 30, 30 and 10: one for the first load, one
    // for the double call and a short last one.
    s.addTasks(70);
    ASSERT_TRUE(s.settle([&] { return s.loaded(); }));
    EXPECT_EQ(s.rows().tasks.size(), 30);
    EXPECT_EQ(s.world.listRequestsWith({"mine=1", "page=1", "per_page=30", "board_status=todo"}),
              1);

    DevLogCapture log;
    // The event loop does not run between these two calls, so the first is still out when the
    // second is made. The notifier has to set isLoadingMore before it waits for the reply, or page
    // 2 would be asked for twice.
    TaskResult<void> first(s.list().loadMore());
    TaskResult<void> second(s.list().loadMore());
    EXPECT_TRUE(second.isDone()) << "the second call returns at once";
    EXPECT_TRUE(s.rows().isLoadingMore);
    ASSERT_TRUE(s.settle([&] { return first.isDone(); }));
    EXPECT_EQ(s.world.listRequestsWith({"page=2"}), 1);
    EXPECT_EQ(s.rows().tasks.size(), 60);
    EXPECT_FALSE(s.rows().isLoadingMore);
    EXPECT_TRUE(log.lines.contains("TaskListNotifier: Page 2 appended: 30 rows"));

    TaskResult<void> third = finish(s.list().loadMore());
    ASSERT_TRUE(third.isDone());
    EXPECT_EQ(s.rows().tasks.size(), 70);
    // Page 3 of 3 is in, so a further call must end without a request and the count must stay the
    // same.
    const int asked = s.requests();
    finish(s.list().loadMore());
    EXPECT_EQ(s.requests(), asked) << "no page after the last";
}

TEST(TaskListNotifierTest, AFailedNextPageKeepsTheRowsAndTheRetryClearsItsMessageFirst) {
    ListFixture s;
    s.addTasks(70);
    ASSERT_TRUE(s.settle([&] { return s.loaded(); }));
    // Page 1 is already answered, so the single failure falls on page 2 and the retry gets a
    // normal reply.
    s.world.failNextList = true;
    DevLogCapture log;
    finish(s.list().loadMore());
    EXPECT_EQ(s.rows().tasks.size(), 30);
    EXPECT_EQ(s.rows().loadMoreError, QStringLiteral("The list is down"));
    EXPECT_FALSE(s.rows().isLoadingMore);
    EXPECT_TRUE(log.lines.contains("TaskListNotifier: Load more failed: The list is down"));

    // With the reply parked, the retry stays between its start and its end, which is where the
    // cleared message can be seen.
    s.world.hold = [](const FakeHttpRequest&) { return true; };
    TaskResult<void> retry(s.list().loadMore());
    EXPECT_EQ(s.rows().loadMoreError, std::nullopt) << "cleared while the page is on its way";
    EXPECT_TRUE(s.rows().isLoadingMore);
    ASSERT_TRUE(s.settle([&] { return s.world.held() == 1; }));
    s.world.release();
    ASSERT_TRUE(s.settle([&] { return retry.isDone(); }));
    EXPECT_EQ(s.rows().tasks.size(), 60);

    // If the hold stayed set, the next reply would be parked too, with no release() to send it.
    // Page 3 is still to come, so there is a request left to fail.
    s.world.hold = nullptr;
    s.world.failNextList = true;
    TaskResult<void> failed = finish(s.list().loadMore());
    ASSERT_TRUE(failed.isDone());
    ASSERT_TRUE(s.rows().loadMoreError);
    s.list().clearLoadMoreError();
    EXPECT_EQ(s.rows().loadMoreError, std::nullopt);
    EXPECT_EQ(s.rows().tasks.size(), 60);
}

TEST(TaskListNotifierTest, APageAskedForBeforeTheListWasBuiltAgainIsDropped) {
    ListFixture s;
    s.addTasks(40);
    for (int i = 100; i < 105; ++i) {
        s.world.add({.id = QString::number(i), .lane = "ongoing"});
    }
    ASSERT_TRUE(s.settle([&] { return s.loaded(); }));
    // Only page 2 is parked, because page 1 of the ongoing lane has to get through while the old
    // page waits.
    s.world.hold = [](const FakeHttpRequest& r) { return r.query.queryItemValue("page") == "2"; };
    TaskResult<void> stale(s.list().loadMore());
    ASSERT_TRUE(s.settle([&] { return s.world.held() == 1; }));

    // The tab changes while page 2 of todo is out: the list now shows ongoing.
    s.page().selectBoardTab(Lane::ongoing);
    ASSERT_TRUE(s.settle([&] { return s.loaded(); }));
    ASSERT_EQ(s.rows().tasks.size(), 5);
    s.world.release();
    ASSERT_TRUE(s.settle([&] { return stale.isDone(); }));
    EXPECT_EQ(idsOf(s.rows().tasks), (QStringList{"100", "101", "102", "103", "104"}));
    EXPECT_EQ(s.rows().meta.total, 5) << "the old query's meta is not taken either";
    EXPECT_FALSE(s.rows().isLoadingMore);
}

TEST(TaskListNotifierTest, RowChangesWhileAPageIsOnItsWayStayAndRepeatedRowsAreListedOnce) {
    ListFixture s;
    s.addTasks(60);
    ASSERT_TRUE(s.settle([&] { return s.loaded(); }));
    // Page 2 repeats two rows of page 1, as a list that shifted under the pager does.
    s.world.listReply = [](const FakeHttpRequest& r) -> std::optional<QJsonObject> {
        // Returning nullopt leaves other pages to the world's own paging.
        if (r.query.queryItemValue("page") != "2") {
            return std::nullopt;
        }
        return QJsonObject{
            {"data",
             QJsonArray{taskJson({.id = "29"}), taskJson({.id = "30"}), taskJson({.id = "31"})}},
            {"meta",
             QJsonObject{{"current_page", 2}, {"last_page", 3}, {"per_page", 30}, {"total", 61}}}};
    };
    s.world.hold = [](const FakeHttpRequest&) { return true; };
    TaskResult<void> next(s.list().loadMore());
    ASSERT_TRUE(s.settle([&] { return s.world.held() == 1; }));
    // Row 0 is task 1. The reply for page 2 is already built and parked, so both edits fall
    // between request and result. The notifier must append to the rows as they are on arrival;
    // appending to a copy taken when loadMore() began would undo the edits.
    const Task done = changedRow(s.rows().tasks.at(0), Lane::ongoing);
    s.list().replaceRow(done);
    s.list().removeRow("2");
    s.world.release();
    ASSERT_TRUE(s.settle([&] { return next.isDone(); }));

    const QStringList ids = idsOf(s.rows().tasks);
    // Traced: 30 rows less the removed "2" leaves 29. Of "29", "30" and "31" only the last is new,
    // which makes 30 again.
    EXPECT_EQ(ids.size(), 30) << "29 of page 1 and the one new row of page 2";
    EXPECT_EQ(ids.count("29"), 1);
    EXPECT_EQ(ids.count("30"), 1);
    EXPECT_EQ(ids.last(), "31");
    EXPECT_FALSE(ids.contains("2")) << "the removal made meanwhile stays";
    EXPECT_EQ(s.rows().tasks.at(0).boardStatus, Lane::ongoing) << "so does the replacement";
    EXPECT_EQ(s.rows().meta.total, 61) << "the page's meta is taken as is";
    EXPECT_EQ(s.rows().meta.currentPage, 2);
}

TEST(TaskListNotifierTest, AChangedRowLeavesTheOpenTabOnlyWhenTheTabFiltersItOut) {
    struct Case {
        const char* name;
        TaskViewMode mode;
        Lane tab;
        // Whether the completed row stops fitting what is open. Such a row stays in `tasks` with
        // its id in `leavingIds` until removeRow() takes out both.
        bool leaves;
    };
    const Case cases[] = {
        {"tab todo in the list", TaskViewMode::lists, Lane::todo, true},
        {"tab completed in the table", TaskViewMode::table, Lane::completed, false},
        {"the board view", TaskViewMode::column, Lane::todo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own container and world, so no view mode, tab or leaving id carries
        // over.
        ListFixture s;
        s.world.add({.id = "1",
                     .lane = c.tab == Lane::completed ? "completed" : "todo",
                     .status = c.tab == Lane::completed ? "completed" : "open"});
        s.world.add({.id = "2", .lane = "todo"});
        s.page().selectViewMode(c.mode);
        s.page().selectBoardTab(c.tab);
        // Mode and tab have just changed the page's state, and at(0) below needs a row, so the
        // wait is for a list that is loaded and not empty.
        ASSERT_TRUE(s.settle([&] { return s.loaded() && !s.rows().tasks.isEmpty(); }));
        const Task completed = changedRow(s.rows().tasks.at(0), Lane::completed);
        s.list().applyRowChange(completed);
        EXPECT_EQ(s.rows().tasks.at(0).status, TaskStatus::completed) << "replaced in place";
        EXPECT_EQ(s.rows().leavingIds.contains(completed.id), c.leaves);
        s.list().removeRow(completed.id);
        EXPECT_FALSE(idsOf(s.rows().tasks).contains(completed.id));
        EXPECT_TRUE(s.rows().leavingIds.isEmpty());
    }
}

TEST(TaskListNotifierTest, CompletingFromTheMineListPatchesTheRowAndFromCreatedByMeReloads) {
    {
        ListFixture s;
        s.addTasks(3);
        ASSERT_TRUE(s.settle([&] { return s.loaded(); }));
        // Made after the first load, so it counts only what complete() sets off. Zero rebuilds
        // together with the changed status shows that the row was patched in the existing list.
        RebuildCounter reloads(s.container, taskListNotifierProvider(TaskScope::mine));
        DevLogCapture log;
        TaskResult<std::optional<QString>> done = finish(s.list().complete("2"));
        ASSERT_TRUE(done.isDone());
        EXPECT_EQ(done.get(), std::nullopt);
        EXPECT_EQ(s.h.backend.requestsTo("/tasks/2/complete", "POST").size(), 1);
        EXPECT_TRUE(s.h.backend.requestsTo("/tasks/2/complete").at(0).body.isEmpty());
        EXPECT_EQ(reloads.rebuilds, 0);
        EXPECT_EQ(s.rows().tasks.at(1).status, TaskStatus::completed);
        EXPECT_TRUE(s.rows().leavingIds.contains("2")) << "tab todo is open";
        EXPECT_TRUE(log.lines.contains("TaskListNotifier: Task 2 completed"));
    }
    {
        ListFixture s(TaskScope::createdByMe);
        // The completion moves task 2 from lane pending to completed on the server. The reloaded
        // page is filtered by lane, so it holds just "1" and "3".
        s.addTasks(3, "pending");
        ASSERT_TRUE(s.settle([&] { return s.loaded(); }));
        RebuildCounter reloads(s.container, taskListNotifierProvider(TaskScope::createdByMe));
        // The first load has already sent this same request, so the reload is measured against the
        // count so far.
        const int before = s.world.listRequestsWith({"created_by_me=1", "page=1"});
        TaskResult<std::optional<QString>> done = finish(s.list().complete("2"));
        ASSERT_TRUE(s.settle([&] { return s.loaded(); }));
        EXPECT_EQ(done.get(), std::nullopt);
        EXPECT_EQ(reloads.rebuilds, 1);
        EXPECT_EQ(s.world.listRequestsWith({"created_by_me=1", "page=1"}), before + 1);
        EXPECT_EQ(idsOf(s.rows().tasks), (QStringList{"1", "3"})) << "page 1 as the server has it";
    }
}

TEST(TaskListNotifierTest, AFailedCompletionReturnsTheMessageAndLeavesTheRow) {
    ListFixture s;
    s.addTasks(2);
    ASSERT_TRUE(s.settle([&] { return s.loaded(); }));
    // The server refuses the write before it touches the task. complete() hands the server's
    // message back as its result, where a success gives nullopt.
    s.world.refuseWrite = QStringLiteral("proof_required");
    DevLogCapture log;
    TaskResult<std::optional<QString>> done = finish(s.list().complete("1"));
    ASSERT_TRUE(done.isDone());
    EXPECT_EQ(done.get(), QStringLiteral("proof_required"));
    // A refused completion must leave no trace: neither a changed status nor an id marked as
    // leaving.
    EXPECT_EQ(s.rows().tasks.at(0).status, TaskStatus::open);
    EXPECT_TRUE(s.rows().leavingIds.isEmpty());
    EXPECT_TRUE(log.lines.contains("TaskListNotifier: Complete failed: proof_required"));
}

TEST(TaskListNotifierTest, TheRowsStayReadableThroughAReloadAndAfterAFailedOne) {
    ListFixture s;
    s.addTasks(3);
    ProviderSubscription loadedSub =
        s.container.listen(loadedTasksProvider(TaskScope::mine), [](const TaskRows&) {});
    EXPECT_TRUE(s.container.read(loadedTasksProvider(TaskScope::mine)).isEmpty()) << "no value yet";
    ASSERT_TRUE(s.settle([&] { return s.loaded(); }));
    // Set before the reload starts, so that its reply cannot end the loading state while the rows
    // are being checked.
    s.world.hold = [](const FakeHttpRequest&) { return true; };
    s.container.invalidate(taskListNotifierProvider(TaskScope::mine));
    ASSERT_TRUE(s.value().isLoading());
    EXPECT_EQ(idsOf(s.container.read(loadedTasksProvider(TaskScope::mine))),
              (QStringList{"1", "2", "3"}));
    s.world.hold = nullptr;
    // The flag is read when the reply is built, not when it is sent. It must be set before the
    // server handles the reload, as a reply already parked would stay a 200.
    s.world.failNextList = true;
    s.world.release();
    ASSERT_TRUE(s.settle([&] { return s.value().hasError(); }));
    EXPECT_EQ(s.value().error().message, QStringLiteral("The list is down"));
    EXPECT_EQ(idsOf(s.container.read(loadedTasksProvider(TaskScope::mine))),
              (QStringList{"1", "2", "3"}));
}

TEST(TaskListNotifierTest, CreatorChoicesTakeTheLaterNameAndSortOrdinally) {
    ListFixture s;
    // Creator c1 comes twice with different names, and the name from the later row, "Zaw Min",
    // wins. c4 has an empty name and is not offered, so four creators give three choices.
    const TaskRowSpec rows[] = {
        {.id = "1", .createdBy = "c1", .creatorName = "zaw"},
        {.id = "2", .createdBy = "c2", .creatorName = "Aye"},
        {.id = "3", .createdBy = "c1", .creatorName = "Zaw Min"},
        {.id = "4", .createdBy = "c3", .creatorName = "aung"},
        {.id = "5", .createdBy = "c4", .creatorName = ""},
    };
    for (const TaskRowSpec& row : rows) {
        s.world.add(row);
    }
    ProviderSubscription optionsSub = s.container.listen(
        taskCreatorOptionsProvider(TaskScope::mine), [](const QList<TaskMemberChoice>&) {});
    ASSERT_TRUE(s.settle([&] { return s.loaded(); }));
    const QList<TaskMemberChoice> options =
        s.container.read(taskCreatorOptionsProvider(TaskScope::mine));
    // Ordinal order compares character codes: A is 65, Z is 90 and a is 97, so "aung" comes last.
    // An order that ignores case would put it first.
    const QList<TaskMemberChoice> expected = {{"c2", "Aye"}, {"c1", "Zaw Min"}, {"c3", "aung"}};
    EXPECT_EQ(options, expected);
}

TEST(TaskListNotifierTest, RefreshAfterCreateReloadsThisListAndTheOtherButNotTwice) {
    ListFixture s;
    s.addTasks(2);
    // The subscription keeps the other list alive, so the refresh has a second list to rebuild.
    // The settle() below waits for both first loads, which keeps them out of the counters.
    ProviderSubscription otherSub = s.container.listen(
        taskListNotifierProvider(TaskScope::createdByMe), [](const AsyncValue<TaskListState>&) {});
    ProviderSubscription summarySub = s.container.listen(taskSummaryProvider, [] {});
    ASSERT_TRUE(s.settle([&] {
        return s.loaded() && !s.container.read(taskListNotifierProvider(TaskScope::createdByMe))
                                  .state()
                                  .isLoading();
    }));
    RebuildCounter mine(s.container, taskListNotifierProvider(TaskScope::mine));
    RebuildCounter other(s.container, taskListNotifierProvider(TaskScope::createdByMe));
    RebuildCounter summary(s.container, taskSummaryProvider);
    // Added straight to the server, so the client can learn of task 9 only by loading again: 2
    // rows become 3.
    s.world.add({.id = "9"});
    s.list().refreshAfterCreate();
    ASSERT_TRUE(s.settle([&] { return s.loaded(); }));
    EXPECT_EQ(mine.rebuilds, 1);
    EXPECT_EQ(other.rebuilds, 1);
    EXPECT_EQ(summary.rebuilds, 1);
    EXPECT_EQ(s.rows().tasks.size(), 3);
}

TEST(TaskListNotifierTest, ResultsThatArriveAfterTheListWentChangeNothing) {
    ListFixture s;
    // More than 30 tasks, so that loadMore() has a second page to ask for.
    s.addTasks(40);
    ProviderSubscription otherSub = s.container.listen(
        taskListNotifierProvider(TaskScope::createdByMe), [](const AsyncValue<TaskListState>&) {});
    ASSERT_TRUE(s.settle([&] { return s.loaded(); }));
    RebuildCounter other(s.container, taskListNotifierProvider(TaskScope::createdByMe));
    s.world.hold = [](const FakeHttpRequest&) { return true; };
    TaskResult<void> next(s.list().loadMore());
    TaskResult<std::optional<QString>> done(s.list().complete("1"));
    ASSERT_TRUE(s.settle([&] { return s.world.held() == 2; }));
    // Both subscriptions end while two replies are parked, so the notifier is gone before its
    // calls get their results.
    s.letGo(s.listSub);
    s.letGo(s.pageSub);
    ASSERT_FALSE(s.container.exists(taskListNotifierProvider(TaskScope::mine)));
    s.world.release();
    ASSERT_TRUE(s.settle([&] { return next.isDone() && done.isDone(); }));
    // The server did complete the task, so the caller still gets the success result although the
    // list no longer exists.
    EXPECT_EQ(done.get(), std::nullopt);
    EXPECT_FALSE(s.container.exists(taskListNotifierProvider(TaskScope::mine)))
        << "not made again to take the page";
    EXPECT_EQ(other.rebuilds, 0) << "the completion is not handed on";
}
