/*
 * Runs the task board's lanes and its move notifier against the harness's fake backend, checking
 * both the rows a lane holds and the requests that go out. Tasks are put in the world first;
 * showLanes then subscribes to the five lanes and waits for their loads. A move shifts a row
 * between two lanes before the server answers, and the answer either replaces that row or puts it
 * back. Held replies let the tests look at the state in between.
 */
#include "task_state_fixture.h"

#include "dev_log_capture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

using Lane = WorkRequestBoardStatus;

const Lane mineLanes[] = {Lane::pending, Lane::todo, Lane::ongoing, Lane::completed,
                          Lane::rejected};

// The board of scope mine: the five lanes and the move notifier watched, as the board does.
struct BoardFixture : TaskStateHarness {
    BoardFixture() {
        pageSub =
            container.listen(myTasksNotifierProvider(TaskScope::mine), [](const MyTasksState&) {});
        page().selectViewMode(TaskViewMode::column);
        moveSub = container.listen(taskBoardMoveProvider, [](const TaskBoardMoveState&) {});
    }
    // Watches the lanes once the world holds their tasks.
    void showLanes() {
        // Subscribing is what starts a lane's load, so a task added after this call would be
        // absent from the rows until some later reload.
        for (const Lane lane : mineLanes) {
            laneSubs.push_back(container.listen(taskBoardLaneProvider({TaskScope::mine, lane}),
                                                [](const AsyncValue<TaskBoardLane>&) {}));
        }
        ASSERT_TRUE(settle([&] {
            return std::all_of(std::begin(mineLanes), std::end(mineLanes), [&](Lane lane) {
                return laneValue(lane).hasValue() && !laneValue(lane).isLoading();
            });
        }));
    }
    MyTasksNotifier& page() { return container.read(myTasksNotifierProvider(TaskScope::mine)); }
    TaskBoardLaneNotifier& lane(Lane status) {
        return container.read(taskBoardLaneProvider({TaskScope::mine, status}));
    }
    const AsyncValue<TaskBoardLane>& laneValue(Lane status) { return lane(status).state(); }
    const TaskBoardLane& rows(Lane status) { return laneValue(status).value(); }
    QStringList ids(Lane status) { return idsOf(rows(status).rows); }
    TaskBoardMoveNotifier& mover() { return container.read(taskBoardMoveProvider); }
    const TaskBoardMoveState& moveState() { return mover().state(); }
    // Hands out a copy, so the task passed to a move stays intact when that move changes the
    // lane's rows.
    Task row(Lane status, const QString& id) {
        for (const Task& task : rows(status).rows) {
            if (task.id == id) {
                return task;
            }
        }
        ADD_FAILURE() << "no row " << id.toStdString();
        return Task{};
    }
    qsizetype writes() const {
        qsizetype count = 0;
        for (const FakeHttpRequest& request : h.backend.requests()) {
            count += request.method == "POST" ? 1 : 0;
        }
        return count;
    }

    // The subscriptions keep their providers alive, and as members of the derived struct they are
    // destroyed before the harness. Letting moveSub go early is how a test closes the board.
    ProviderSubscription pageSub;
    ProviderSubscription moveSub;
    std::vector<ProviderSubscription> laneSubs;
};

} // namespace

TEST(TaskBoardLaneTest, EachLaneLoadsItsLaneAndOnlyAChangedLaneQueryReloadsIt) {
    BoardFixture s;
    s.world.add({.id = "1", .lane = "todo", .title = "Fix the roof"});
    s.world.add({.id = "2", .lane = "ongoing"});
    s.showLanes();
    EXPECT_EQ(s.ids(Lane::todo), QStringList{"1"});
    EXPECT_EQ(s.ids(Lane::ongoing), QStringList{"2"});
    for (const Lane lane : mineLanes) {
        EXPECT_EQ(
            s.world.listRequestsWith(
                {"mine=1", "page=1", "board_status=" + WorkRequestBoardStatusApi::apiValue(lane)}),
            1);
    }
    s.page().selectBoardTab(Lane::ongoing);
    // A request that must not come cannot be waited for, so the condition is never true and the
    // wait runs to its limit, giving a stray reload time to appear.
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(s.world.listRequests().size(), 5) << "the tab on the board reloads nothing";

    s.page().setDraftSearch(QStringLiteral("roof"));
    s.page().applyFilters();
    // The search is part of each lane's query, so all five load again: 5 + 5 = 10. This counts
    // requests sent, so the answer is awaited separately.
    ASSERT_TRUE(s.settle([&] { return s.world.listRequests().size() == 10; }));
    ASSERT_TRUE(s.settle([&] { return !s.laneValue(Lane::todo).isLoading(); }));
    EXPECT_EQ(s.world.listRequestsWith({"search=roof"}), 5);
    EXPECT_EQ(s.ids(Lane::todo), QStringList{"1"});
    EXPECT_TRUE(s.ids(Lane::ongoing).isEmpty());
}

TEST(TaskBoardMoveTest, AMoveShowsAtOnceTakesTheServersCopyAndARefusalPutsItBack) {
    BoardFixture s;
    for (const QString& id : {"1", "2", "4"}) {
        s.world.add({.id = id, .lane = "todo"});
    }
    s.world.add({.id = "3", .lane = "ongoing"});
    s.showLanes();
    s.world.hold = [](const FakeHttpRequest& r) { return r.method == "POST"; };

    DevLogCapture log;
    // The optimistic part is done before move() first waits, as no event loop runs between this
    // call and the checks. Task 1 goes to the front of ongoing; the totals go from 3 to 2 and from
    // 1 to 2.
    TaskResult<void> moving(s.mover().move(s.row(Lane::todo, "1"), Lane::ongoing));
    EXPECT_TRUE(s.moveState().isMoving);
    EXPECT_EQ(s.ids(Lane::todo), (QStringList{"2", "4"}));
    EXPECT_EQ(s.rows(Lane::todo).meta.total, 2);
    EXPECT_EQ(s.ids(Lane::ongoing), (QStringList{"1", "3"}));
    EXPECT_EQ(s.rows(Lane::ongoing).meta.total, 2);
    EXPECT_EQ(s.row(Lane::ongoing, "1").boardStatus, Lane::ongoing);

    // A second drop while the first is on its way does nothing.
    TaskResult<void> second(s.mover().move(s.row(Lane::todo, "2"), Lane::rejected));
    // Done at once, with the first move still unanswered: the call is turned away while isMoving
    // is set, so task 2 keeps its place and no second POST goes out.
    EXPECT_TRUE(second.isDone());
    EXPECT_EQ(s.ids(Lane::todo), (QStringList{"2", "4"}));
    ASSERT_TRUE(s.settle([&] { return s.world.held() == 1; }));
    EXPECT_EQ(s.writes(), 1);

    s.world.release();
    ASSERT_TRUE(s.settle([&] { return moving.isDone(); }));
    EXPECT_FALSE(s.moveState().isMoving);
    EXPECT_EQ(s.moveState().error, std::nullopt);
    // The optimistic card still carries round 1; the 2 can only have come with the server's
    // answer, which replaces the card in its lane.
    EXPECT_EQ(s.row(Lane::ongoing, "1").round, 2) << "the server's copy";
    EXPECT_TRUE(log.lines.contains("TaskBoardMoveNotifier: Task 1 moved to ongoing"));

    s.world.hold = nullptr;
    s.world.refuseWrite = QStringLiteral("Not allowed now");
    TaskResult<void> refused = finish(s.mover().move(s.row(Lane::todo, "4"), Lane::ongoing));
    ASSERT_TRUE(refused.isDone());
    // The card is put back by an insert at the front, not at its old index: [2, 4] becomes [2],
    // then [4, 2]. The ongoing lane goes from 2 rows to 3 and back to 2.
    EXPECT_EQ(s.ids(Lane::todo), (QStringList{"4", "2"})) << "back, first in its lane";
    EXPECT_EQ(s.rows(Lane::todo).meta.total, 2);
    EXPECT_EQ(s.ids(Lane::ongoing), (QStringList{"1", "3"}));
    EXPECT_EQ(s.rows(Lane::ongoing).meta.total, 2);
    EXPECT_EQ(s.row(Lane::todo, "4").boardStatus, Lane::todo);
    EXPECT_FALSE(s.moveState().isMoving);
    EXPECT_EQ(s.moveState().error, QStringLiteral("Not allowed now"));
    EXPECT_TRUE(log.lines.contains("TaskBoardMoveNotifier: Task 4 move failed: Not allowed now"));
    s.mover().clearError();
    EXPECT_EQ(s.moveState(), TaskBoardMoveState{});
}

TEST(TaskBoardMoveTest, TheCompletedLaneCompletesAndEveryOtherLaneChangesTheStatus) {
    struct Case {
        Lane target;
        const char* path;
        QString status; // the form's status part; empty: no body at all
    };
    // The target lane picks the endpoint: completed has one of its own and takes no body, while
    // the other two share /status and name the lane in a form part.
    const Case cases[] = {
        {Lane::completed, "/tasks/1/complete", {}},
        {Lane::ongoing, "/tasks/1/status", "ongoing"},
        {Lane::rejected, "/tasks/1/status", "rejected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + (" " + c.status).toStdString());
        BoardFixture s;
        s.world.add({.id = "1", .lane = "todo"});
        s.showLanes();
        TaskResult<void> moving = finish(s.mover().move(s.row(Lane::todo, "1"), c.target));
        ASSERT_TRUE(moving.isDone());
        const QList<FakeHttpRequest> sent = s.h.backend.requestsTo(c.path, "POST");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(s.writes(), 1);
        if (c.status.isEmpty()) {
            EXPECT_TRUE(sent.at(0).body.isEmpty());
        } else {
            const QList<FakeHttpPart> parts = sent.at(0).multipartParts();
            ASSERT_EQ(parts.size(), 1) << "no remark";
            EXPECT_EQ(parts.at(0).name, "status");
            EXPECT_EQ(QString::fromUtf8(parts.at(0).body), c.status);
        }
        EXPECT_EQ(s.ids(c.target), QStringList{"1"});
    }
}

TEST(TaskBoardMoveTest, MovesTheDropTestRefusesSendNothing) {
    BoardFixture s;
    s.world.add({.id = "1", .lane = "todo", .requiresProof = true});
    s.world.add({.id = "2", .lane = "ongoing"});
    s.showLanes();
    Task laneless = s.row(Lane::todo, "1");
    laneless.boardStatus = std::nullopt;
    struct Case {
        const char* name;
        Task task;
        Lane target;
    };
    // Each case is refused for a different reason: no lane to move from, proof still owed, or a
    // step back from ongoing. None may leave a trace in isMoving, the rows or the write count.
    const Case cases[] = {
        {"no board status", laneless, Lane::ongoing},
        {"proof owed, to completed", s.row(Lane::todo, "1"), Lane::completed},
        {"ongoing back to todo", s.row(Lane::ongoing, "2"), Lane::todo},
    };
    for (const Case& c : cases) {
        TaskResult<void> moving = finish(s.mover().move(c.task, c.target));
        EXPECT_TRUE(moving.isDone()) << c.name;
        EXPECT_FALSE(s.moveState().isMoving) << c.name;
    }
    EXPECT_EQ(s.writes(), 0);
    EXPECT_EQ(s.ids(Lane::todo), QStringList{"1"});
    EXPECT_EQ(s.ids(Lane::ongoing), QStringList{"2"});
}

TEST(TaskBoardLaneTest, TotalsFollowTheRowsButNeverGoBelowZeroOrCountARowTwice) {
    BoardFixture s;
    s.world.add({.id = "1", .lane = "todo"});
    // The server's count lags: one row listed, a total of 0.
    s.world.listReply = [](const FakeHttpRequest& r) -> std::optional<QJsonObject> {
        if (r.query.queryItemValue("board_status") != "todo") {
            return std::nullopt;
        }
        return QJsonObject{
            {"data", QJsonArray{taskJson({.id = "1"})}},
            {"meta",
             QJsonObject{{"current_page", 1}, {"last_page", 1}, {"per_page", 30}, {"total", 0}}}};
    };
    s.showLanes();
    const Task one = s.row(Lane::todo, "1");
    // Rows are matched by id: the first insert takes ongoing's total from 0 to 1, the second finds
    // task 1 present and leaves rows and total alone.
    s.lane(Lane::ongoing).insertRow(one);
    s.lane(Lane::ongoing).insertRow(one);
    EXPECT_EQ(s.ids(Lane::ongoing), QStringList{"1"});
    EXPECT_EQ(s.rows(Lane::ongoing).meta.total, 1) << "the second insert changed nothing";
    // Taking a row out lowers the total by one, but here it is already 0 and has to stay there
    // rather than become -1.
    s.lane(Lane::todo).removeRow("1");
    EXPECT_TRUE(s.ids(Lane::todo).isEmpty());
    EXPECT_EQ(s.rows(Lane::todo).meta.total, 0);
    EXPECT_FALSE(s.rows(Lane::todo).meta.hasNextPage());
    s.lane(Lane::todo).removeRow("1");
    EXPECT_EQ(s.rows(Lane::todo).meta.total, 0) << "no row, no change";
}

TEST(TaskBoardLaneTest, AMoveWhileTheLanesNextPageIsOutDropsThePageAndClearsTheFlag) {
    BoardFixture s;
    for (int i = 1; i <= 40; ++i) {
        s.world.add({.id = QString::number(i), .lane = "todo"});
    }
    s.showLanes();
    ASSERT_EQ(s.rows(Lane::todo).rows.size(), 30);
    s.world.hold = [](const FakeHttpRequest& r) { return r.query.queryItemValue("page") == "2"; };
    TaskResult<void> next(s.lane(Lane::todo).loadMore());
    EXPECT_TRUE(s.rows(Lane::todo).isLoadingMore);
    ASSERT_TRUE(s.settle([&] { return s.world.held() == 1; }));

    TaskResult<void> moving = finish(s.mover().move(s.row(Lane::todo, "1"), Lane::ongoing));
    ASSERT_TRUE(moving.isDone());
    s.world.release();
    ASSERT_TRUE(s.settle([&] { return next.isDone(); }));
    // The move changed the rows that the late page was to be appended to, so that page is thrown
    // away: 30 - 1 = 29. It still has to clear the flag and leave currentPage at 1, so that the
    // next loadMore asks for page 2 again.
    EXPECT_EQ(s.rows(Lane::todo).rows.size(), 29) << "the move's rows win; the page is dropped";
    EXPECT_FALSE(s.rows(Lane::todo).isLoadingMore);
    EXPECT_EQ(s.rows(Lane::todo).meta.currentPage, 1);

    s.world.hold = nullptr;
    TaskResult<void> again = finish(s.lane(Lane::todo).loadMore());
    ASSERT_TRUE(again.isDone());
    EXPECT_EQ(s.world.listRequestsWith({"board_status=todo", "page=2"}), 2)
        << "the lane can ask again";
    EXPECT_EQ(s.rows(Lane::todo).rows.size(), 38) << "rows 2-30, then 32-40 of the shifted list";
}

TEST(TaskBoardMoveTest, AMoveAnsweredAfterTheBoardWentHandsNothingOn) {
    BoardFixture s;
    s.world.add({.id = "1", .lane = "todo"});
    s.showLanes();
    ProviderSubscription summarySub = s.container.listen(taskSummaryProvider, [] {});
    // The summary has to be loaded before the counter is made, or its first load could count as a
    // rebuild.
    ASSERT_TRUE(s.settle([&] { return s.container.read(taskSummaryProvider).state().hasValue(); }));
    RebuildCounter summary(s.container, taskSummaryProvider);
    s.world.hold = [](const FakeHttpRequest& r) { return r.method == "POST"; };
    TaskResult<void> moving(s.mover().move(s.row(Lane::todo, "1"), Lane::ongoing));
    ASSERT_TRUE(s.settle([&] { return s.world.held() == 1; }));
    // Closes the board while the POST is out: with its listener gone the move notifier is
    // disposed, but the lanes stay subscribed and keep the optimistic card.
    s.letGo(s.moveSub);
    ASSERT_FALSE(s.container.exists(taskBoardMoveProvider));
    s.world.release();
    ASSERT_TRUE(s.settle([&] { return moving.isDone(); }));
    EXPECT_EQ(s.row(Lane::ongoing, "1").round, 1) << "the optimistic card, not the server's";
    EXPECT_EQ(summary.rebuilds, 0);
    // The late answer must not bring the notifier back by reading its provider.
    EXPECT_FALSE(s.container.exists(taskBoardMoveProvider));
}
