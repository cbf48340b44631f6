/*
 * Drives the detail page's notifier through its actions and checks the request each one posts, the
 * state it leaves on the page, and what an accepted action does to the other task views.
 * DetailFixture serves the first two with a single task. SessionViews serves the third: it
 * subscribes to lists, summary, task and lanes, lets them load, and only then attaches reload
 * counters. Replies are held where a test has to act while a request is out.
 */
#include "task_state_fixture.h"

#include "dev_log_capture.h"

#include <gtest/gtest.h>

namespace {

using Lane = WorkRequestBoardStatus;

// A detail page of task "1" over the world, with the task read as the page reads it.
struct DetailFixture : TaskStateHarness {
    // The accessors below read task "1" whatever the spec says, so every spec passed in has to use
    // that id. The world gets the task before the subscriptions, which start its load.
    explicit DetailFixture(const TaskRowSpec& spec) {
        world.add(spec);
        taskSub = container.listen(taskByIdProvider(spec.id), [] {});
        detailSub =
            container.listen(taskDetailNotifierProvider(spec.id), [](const TaskDetailState&) {});
        EXPECT_TRUE(settle([&] { return !byId().isLoading(); }));
    }
    const AsyncValue<Task>& byId() { return container.read(taskByIdProvider("1")).state(); }
    Task task() { return byId().value(); }
    TaskDetailNotifier& detail() { return container.read(taskDetailNotifierProvider("1")); }
    const TaskDetailState& state() { return detail().state(); }
    QList<FakeHttpRequest> posts(const QString& path) { return h.backend.requestsTo(path, "POST"); }

    ProviderSubscription taskSub;
    ProviderSubscription detailSub;
};

// A part that was never sent comes back as "<absent>" and one sent without content as an empty
// string, which lets the tests tell a left-out note from an empty remark.
QString partOf(const FakeHttpRequest& request, const QString& name) {
    for (const FakeHttpPart& part : request.multipartParts()) {
        if (part.name == name) {
            return QString::fromUtf8(part.body);
        }
    }
    return QStringLiteral("<absent>");
}

// Every task view of the session watched, each with a counter of its reloads.
struct SessionViews : TaskStateHarness {
    // The session's user is u1: task 1 fills the mine views, while task 5, created by u1 for u3,
    // belongs to the createdByMe ones. Passing false leaves the mine list unsubscribed and its
    // counter empty, so mineRows() and mine must not be used then.
    explicit SessionViews(bool withMineList = true) {
        world.add({.id = "1", .lane = "todo"});
        world.add({.id = "5", .lane = "pending", .assigneeId = "u3", .createdBy = "u1"});
        pageSub =
            container.listen(myTasksNotifierProvider(TaskScope::mine), [](const MyTasksState&) {});
        if (withMineList) {
            mineSub = container.listen(taskListNotifierProvider(TaskScope::mine),
                                       [](const AsyncValue<TaskListState>&) {});
        }
        otherSub = container.listen(taskListNotifierProvider(TaskScope::createdByMe),
                                    [](const AsyncValue<TaskListState>&) {});
        summarySub = container.listen(taskSummaryProvider, [] {});
        taskSub = container.listen(taskByIdProvider("1"), [] {});
        for (const Lane lane : {Lane::todo, Lane::ongoing}) {
            laneSubs.push_back(container.listen(taskBoardLaneProvider({TaskScope::mine, lane}),
                                                [](const AsyncValue<TaskBoardLane>&) {}));
        }
        laneSubs.push_back(
            container.listen(taskBoardLaneProvider({TaskScope::createdByMe, Lane::pending}),
                             [](const AsyncValue<TaskBoardLane>&) {}));
        detailSub =
            container.listen(taskDetailNotifierProvider("1"), [](const TaskDetailState&) {});
        // One request for each watched view: two lists, the summary, the task and three lanes make
        // 7, or 6 without the mine list. Counting them keeps the wait from ending before the views
        // have sent their first loads.
        EXPECT_TRUE(settle(
            [&] { return h.backend.requests().size() >= (withMineList ? 7 : 6) && idle(); }));
        // The counters are attached after the first loads, so the tests see only later reloads.
        // They sit in optionals because they cannot be built any earlier than this.
        if (withMineList) {
            mine.emplace(container, taskListNotifierProvider(TaskScope::mine));
        }
        other.emplace(container, taskListNotifierProvider(TaskScope::createdByMe));
        summary.emplace(container, taskSummaryProvider);
        byId.emplace(container, taskByIdProvider("1"));
        todoLane.emplace(container, taskBoardLaneProvider({TaskScope::mine, Lane::todo}));
        otherLane.emplace(container,
                          taskBoardLaneProvider({TaskScope::createdByMe, Lane::pending}));
    }
    // The mine list is read only if exists() finds it, since a read here could create the very
    // list that one test needs to stay absent.
    bool idle() {
        return !container.read(taskListNotifierProvider(TaskScope::createdByMe))
                    .state()
                    .isLoading() &&
               !container.read(taskSummaryProvider).state().isLoading() &&
               !container.read(taskByIdProvider("1")).state().isLoading() &&
               !container.read(taskBoardLaneProvider({TaskScope::mine, Lane::todo}))
                    .state()
                    .isLoading() &&
               !container.read(taskBoardLaneProvider({TaskScope::mine, Lane::ongoing}))
                    .state()
                    .isLoading() &&
               (!container.exists(taskListNotifierProvider(TaskScope::mine)) ||
                !container.read(taskListNotifierProvider(TaskScope::mine)).state().isLoading());
    }
    const TaskListState& mineRows() {
        return container.read(taskListNotifierProvider(TaskScope::mine)).state().value();
    }
    Task loadedTask() { return container.read(taskByIdProvider("1")).state().value(); }

    ProviderSubscription pageSub;
    ProviderSubscription mineSub;
    ProviderSubscription otherSub;
    ProviderSubscription summarySub;
    ProviderSubscription taskSub;
    ProviderSubscription detailSub;
    std::vector<ProviderSubscription> laneSubs;
    std::optional<RebuildCounter<AsyncNotifierProvider<TaskListNotifier>>> mine;
    std::optional<RebuildCounter<AsyncNotifierProvider<TaskListNotifier>>> other;
    std::optional<RebuildCounter<AsyncNotifierProvider<TaskSummaryNotifier>>> summary;
    std::optional<RebuildCounter<AsyncNotifierProvider<TaskByIdNotifier>>> byId;
    std::optional<RebuildCounter<AsyncNotifierProvider<TaskBoardLaneNotifier>>> todoLane;
    std::optional<RebuildCounter<AsyncNotifierProvider<TaskBoardLaneNotifier>>> otherLane;
};

} // namespace

TEST(TaskDetailNotifierTest, CompleteForceCompletesForTheCreatorAndSendsTheTrimmedProofOtherwise) {
    struct Case {
        const char* name;
        TaskRowSpec task;
        QString proofNote;
        const char* path;
        QString note; // "<absent>": no note part
        bool emptyBody;
    };
    // The assignee, u1 unless a case says otherwise, gets the ordinary endpoint even when also the
    // creator; force-complete is for the creator of someone else's task. The note goes along only
    // on the ordinary endpoint with proof asked. It is trimmed, and left out if nothing remains,
    // so "   " gives an empty body rather than an empty part.
    const Case cases[] = {
        {"creator, not assignee, proof asked",
         {.id = "1", .assigneeId = "u3", .createdBy = "u1", .requiresProof = true},
         "  photo  ",
         "/tasks/1/force-complete",
         "<absent>",
         true},
        {"assignee owing proof",
         {.id = "1", .requiresProof = true},
         "  photo sent ",
         "/tasks/1/complete",
         "photo sent",
         false},
        {"assignee owing proof, blank note",
         {.id = "1", .requiresProof = true},
         "   ",
         "/tasks/1/complete",
         "<absent>",
         true},
        {"assignee, no proof asked",
         {.id = "1"},
         "typed anyway",
         "/tasks/1/complete",
         "<absent>",
         true},
        {"creator and assignee",
         {.id = "1", .createdBy = "u1"},
         "",
         "/tasks/1/complete",
         "<absent>",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetailFixture s(c.task);
        s.detail().setProofNote(c.proofNote);
        DevLogCapture log;
        TaskResult<std::optional<QString>> done =
            finish(s.detail().complete(s.task(), QStringLiteral("u1")));
        ASSERT_TRUE(done.isDone());
        EXPECT_EQ(done.get(), std::nullopt);
        const QList<FakeHttpRequest> sent = s.posts(c.path);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.at(0).body.isEmpty(), c.emptyBody);
        if (!c.emptyBody) {
            EXPECT_EQ(partOf(sent.at(0), "note"), c.note);
        }
        const QString label =
            QString(c.path).endsWith("force-complete") ? "force-complete" : "complete";
        EXPECT_TRUE(log.lines.contains("TaskDetailNotifier: Task 1 " + label + " ok"));
        EXPECT_FALSE(s.state().isBusy);
        EXPECT_EQ(s.state().error, std::nullopt);
    }
}

TEST(TaskDetailNotifierTest, AFailedActionKeepsTheTypingAndSetsTheErrorThatTheNextEditClears) {
    DetailFixture s({.id = "1", .requiresProof = true});
    s.detail().setProofNote(QStringLiteral("photo"));
    s.world.refuseWrite = QStringLiteral("proof_required");
    DevLogCapture log;
    TaskResult<std::optional<QString>> done =
        finish(s.detail().complete(s.task(), QStringLiteral("u1")));
    // The refusal comes back twice, as the call's result and as the page's error. The busy flag
    // has to be cleared on this path too, or the page could take no further action.
    ASSERT_TRUE(done.isDone());
    EXPECT_EQ(done.get(), QStringLiteral("proof_required"));
    EXPECT_FALSE(s.state().isBusy);
    EXPECT_EQ(s.state().error, QStringLiteral("proof_required"));
    EXPECT_EQ(s.state().proofNote, QStringLiteral("photo"));
    EXPECT_TRUE(log.lines.contains("TaskDetailNotifier: Task 1 complete failed: proof_required"));
    // Editing the other field is enough to clear the error, and the proof note typed before the
    // failure stays.
    s.detail().setRejectRemark(QStringLiteral("x"));
    EXPECT_EQ(s.state().error, std::nullopt) << "a copy without an error clears it";
    EXPECT_EQ(s.state().proofNote, QStringLiteral("photo"));
}

TEST(TaskDetailNotifierTest, OneActionAtATime) {
    DetailFixture s({.id = "1"});
    s.world.hold = [](const FakeHttpRequest& r) { return r.method == "POST"; };
    TaskResult<std::optional<QString>> first(s.detail().complete(s.task(), QStringLiteral("u1")));
    EXPECT_TRUE(s.state().isBusy);
    TaskResult<std::optional<QString>> second(s.detail().complete(s.task(), QStringLiteral("u1")));
    TaskResult<std::optional<QString>> third(s.detail().markOngoing());
    TaskResult<TaskRejectOutcome> fourth(s.detail().reject());
    // One busy flag guards all three actions, so these calls end at once. A turned-away complete
    // returns nullopt, the same value as a success, so the result alone does not tell a caller
    // which of the two happened.
    ASSERT_TRUE(second.isDone() && third.isDone() && fourth.isDone());
    EXPECT_EQ(second.get(), std::nullopt);
    EXPECT_EQ(fourth.get(), TaskRejectOutcome{});
    ASSERT_TRUE(s.settle([&] { return s.world.held() == 1; }));
    s.world.release();
    ASSERT_TRUE(s.settle([&] { return first.isDone(); }));
    // Counts POSTs to every path: reject posts to /tasks/1/status, so looking at the complete path
    // alone would miss it.
    qsizetype posts = 0;
    for (const FakeHttpRequest& request : s.h.backend.requests()) {
        posts += request.method == "POST" ? 1 : 0;
    }
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(s.state().isBusy);
}

TEST(TaskDetailNotifierTest, RejectSendsTheTrimmedRemarkAndReturnsItsOwnOutcome) {
    {
        DetailFixture s({.id = "1"});
        // A blank remark is trimmed to nothing but still sent as an empty part, unlike a blank
        // proof note, which is left out.
        s.detail().setRejectRemark(QStringLiteral("   "));
        TaskResult<TaskRejectOutcome> done = finish(s.detail().reject());
        ASSERT_TRUE(done.isDone());
        EXPECT_EQ(done.get(), (TaskRejectOutcome{std::nullopt, true}));
        const QList<FakeHttpRequest> sent = s.posts("/tasks/1/status");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(partOf(sent.at(0), "status"), "rejected");
        EXPECT_EQ(partOf(sent.at(0), "remark"), "") << "sent, and empty";
    }
    {
        DetailFixture s({.id = "1"});
        s.detail().setRejectRemark(QStringLiteral(" not mine "));
        s.world.refuseWrite = QStringLiteral("Already started");
        TaskResult<TaskRejectOutcome> done = finish(s.detail().reject());
        ASSERT_TRUE(done.isDone());
        // Here the refusal travels only in the outcome, whereas a refused complete also puts it in
        // state().error.
        EXPECT_EQ(done.get(), (TaskRejectOutcome{QStringLiteral("Already started"), false}));
        EXPECT_EQ(partOf(s.posts("/tasks/1/status").at(0), "remark"), "not mine");
        EXPECT_EQ(s.state().error, std::nullopt) << "the sheet shows it, not the page";
        EXPECT_FALSE(s.state().isBusy);
    }
}

TEST(TaskChangeSyncTest, AnAcceptedDetailActionPatchesTheMineListAndReloadsTheRest) {
    SessionViews s;
    ASSERT_EQ(idsOf(s.mineRows().tasks), QStringList{"1"});
    DevLogCapture log;
    TaskResult<std::optional<QString>> done =
        finish(s.container.read(taskDetailNotifierProvider("1")).markOngoing());
    ASSERT_TRUE(done.isDone());
    EXPECT_EQ(done.get(), std::nullopt);
    // The action's result can be ready while the reloads it set off are still running, so the
    // counts and the reloaded task are read only once the views are idle.
    ASSERT_TRUE(s.settle([&] { return s.idle(); }));
    EXPECT_TRUE(log.lines.contains("TaskDetailNotifier: Task 1 ongoing ok"));

    EXPECT_EQ(s.mine->rebuilds, 0) << "patched in place";
    // The row stays in the list with its new status and is marked in leavingIds, not removed,
    // although it no longer fits the list's tab.
    EXPECT_EQ(s.mineRows().tasks.at(0).boardStatus, Lane::ongoing);
    EXPECT_TRUE(s.mineRows().leavingIds.contains("1")) << "tab todo no longer holds it";
    EXPECT_EQ(s.other->rebuilds, 1);
    EXPECT_EQ(s.summary->rebuilds, 1);
    EXPECT_EQ(s.byId->rebuilds, 1);
    EXPECT_EQ(s.loadedTask().boardStatus, Lane::ongoing);
    EXPECT_EQ(s.todoLane->rebuilds, 1);
    // This lane holds task 5, which the action did not touch, and it is reloaded all the same.
    EXPECT_EQ(s.otherLane->rebuilds, 1) << "every lane of every scope";
}

TEST(TaskChangeSyncTest, AnAcceptedBoardMoveLeavesTheLanesAsTheMoveLeftThem) {
    SessionViews s;
    const Task task = s.container.read(taskBoardLaneProvider({TaskScope::mine, Lane::todo}))
                          .state()
                          .value()
                          .rows.at(0);
    TaskResult<void> moving =
        finish(s.container.read(taskBoardMoveProvider).move(task, Lane::ongoing));
    ASSERT_TRUE(moving.isDone());
    ASSERT_TRUE(s.settle([&] { return s.idle(); }));
    // Unlike a detail action, a move edits the lanes itself, so they are spared the reload. The
    // lists, the summary and the task are treated as after a detail action.
    EXPECT_EQ(s.todoLane->rebuilds, 0);
    EXPECT_EQ(s.otherLane->rebuilds, 0);
    EXPECT_TRUE(s.container.read(taskBoardLaneProvider({TaskScope::mine, Lane::todo}))
                    .state()
                    .value()
                    .rows.isEmpty());
    EXPECT_EQ(s.mine->rebuilds, 0);
    EXPECT_EQ(s.mineRows().tasks.at(0).boardStatus, Lane::ongoing);
    EXPECT_EQ(s.other->rebuilds, 1);
    EXPECT_EQ(s.summary->rebuilds, 1);
    EXPECT_EQ(s.byId->rebuilds, 1);
}

TEST(TaskChangeSyncTest, ADetailActionThatEndsAfterThePageClosedHandsNothingOn) {
    SessionViews s;
    s.world.hold = [](const FakeHttpRequest& r) { return r.method == "POST"; };
    TaskResult<std::optional<QString>> done(
        s.container.read(taskDetailNotifierProvider("1")).markOngoing());
    ASSERT_TRUE(s.settle([&] { return s.world.held() == 1; }));
    // Closes the page while the POST is out. The notifier goes with its listener; the other views
    // stay subscribed, so a stray patch or reload would show.
    s.letGo(s.detailSub);
    ASSERT_FALSE(s.container.exists(taskDetailNotifierProvider("1")));
    // Capturing from here on shows that the ok line is written after the page closed.
    DevLogCapture log;
    s.world.release();
    ASSERT_TRUE(s.settle([&] { return done.isDone(); }));
    // The server accepted the action, so the caller still gets the success value; what is dropped
    // is the handing on to the other views.
    EXPECT_EQ(done.get(), std::nullopt);
    EXPECT_TRUE(log.lines.contains("TaskDetailNotifier: Task 1 ongoing ok"));
    EXPECT_EQ(s.mineRows().tasks.at(0).boardStatus, Lane::todo) << "not patched";
    EXPECT_TRUE(s.mineRows().leavingIds.isEmpty());
    EXPECT_EQ(s.mine->rebuilds + s.other->rebuilds + s.summary->rebuilds + s.byId->rebuilds +
                  s.todoLane->rebuilds + s.otherLane->rebuilds,
              0);
}

TEST(TaskChangeSyncTest, AMineListThatDoesNotExistIsNotCreatedToBePatched) {
    SessionViews s(false);
    ASSERT_FALSE(s.container.exists(taskListNotifierProvider(TaskScope::mine)));
    TaskResult<std::optional<QString>> done =
        finish(s.container.read(taskDetailNotifierProvider("1")).markOngoing());
    ASSERT_TRUE(done.isDone());
    ASSERT_TRUE(s.settle([&] { return s.idle(); }));
    EXPECT_FALSE(s.container.exists(taskListNotifierProvider(TaskScope::mine)));
    EXPECT_EQ(s.todoLane->rebuilds, 1);
    EXPECT_EQ(s.world.listRequestsWith({"mine=1", "board_status=todo"}), 2)
        << "the todo lane's two loads, and no list's";
    EXPECT_EQ(s.other->rebuilds, 1);
}

TEST(TaskChangeSyncTest, RefreshTaskAndQueuesReloadsEveryListTheTaskTheSummaryAndTheLanes) {
    SessionViews s;
    s.container.read(taskDetailNotifierProvider("1")).refreshTaskAndQueues();
    ASSERT_TRUE(s.settle([&] { return s.idle(); }));
    // Unlike an accepted action, this reloads the mine list too, giving 1 where markOngoing gives
    // 0 and a patched row.
    EXPECT_EQ(s.mine->rebuilds, 1);
    EXPECT_EQ(s.other->rebuilds, 1);
    EXPECT_EQ(s.summary->rebuilds, 1);
    EXPECT_EQ(s.byId->rebuilds, 1);
    EXPECT_EQ(s.todoLane->rebuilds, 1);
    EXPECT_EQ(s.otherLane->rebuilds, 1);
}
