/*
 * Drives the board's lane and move providers through a simulated ticket server and compares rows,
 * totals, flags and the number of requests sent. A test fills the world first and then calls
 * showLanes, because listening to the lanes is what fetches them. From there it pages, filters or
 * moves tickets, often with replies held back so that the state between a request and its answer
 * can be checked. Lanes and mover act on the same rows: a move changes two lanes before the server
 * has answered, and a refusal has to undo that without harming newer data.
 */
#include "ticket_state_fixture.h"

#include "dev_log_capture.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Board = WorkRequestBoardStatus;

// The board in the column view: the five lanes and the move notifier watched, as the board
// does.
struct BoardFixture : TicketStateHarness {
    BoardFixture() {
        stateSub = container.listen(ticketsNotifierProvider, [](const TicketsState&) {});
        page().selectViewMode(TicketViewMode::column);
        moveSub = container.listen(ticketBoardMoveProvider, [](const TicketBoardMoveState&) {});
    }
    // Watches the lanes once the world holds their tickets; `ready`: wait for every lane.
    void showLanes(bool ready = true) {
        // Listening to a lane starts its first fetch, so the five lanes send five list requests
        // here; later request counts build on that 5.
        for (const Board lane : ticketBoardLanes) {
            laneSubs.push_back(container.listen(ticketBoardLaneProvider(lane),
                                                [](const AsyncValue<TicketBoardLane>&) {}));
        }
        if (ready) {
            // A failed ASSERT leaves only this helper, not the calling test, which then goes on
            // with lanes that are still loading. A lane whose fetch failed counts as ready too,
            // since only isLoading is asked.
            ASSERT_TRUE(settle([&] {
                return std::all_of(std::begin(ticketBoardLanes), std::end(ticketBoardLanes),
                                   [&](Board lane) { return !laneValue(lane).isLoading(); });
            }));
        }
    }
    TicketBoardLaneNotifier& lane(Board status) {
        return container.read(ticketBoardLaneProvider(status));
    }
    const AsyncValue<TicketBoardLane>& laneValue(Board status) { return lane(status).state(); }
    // Takes the value without checking for one, so tests of a loading or failed lane ask laneValue
    // instead.
    const TicketBoardLane& rows(Board status) { return laneValue(status).value(); }
    QStringList ids(Board status) { return idsOf(rows(status).rows); }
    TicketBoardMoveNotifier& mover() { return container.read(ticketBoardMoveProvider); }
    const TicketBoardMoveState& moveState() { return mover().state(); }
    // Returns a copy, so the ticket can be handed to a move that takes its row out of the lane. An
    // unknown id marks the test as failed but does not stop it: the caller goes on with a blank
    // ticket.
    WorkRequest row(Board status, const QString& id) {
        for (const WorkRequest& ticket : rows(status).rows) {
            if (ticket.id == id) {
                return ticket;
            }
        }
        ADD_FAILURE() << "no row " << id.toStdString();
        return WorkRequest{};
    }
    // Counts the list GETs of the lanes together and leaves out status POSTs, so an unchanged
    // number across a move proves that no lane was reloaded.
    qsizetype requests() const { return world.listRequests().size(); }

    // These subscriptions keep their providers alive. Once the last one to a provider closes and
    // the loop has idled, the provider is disposed, which the disposal test does on purpose;
    // elsewhere they have to live as long as the fixture.
    ProviderSubscription stateSub;
    ProviderSubscription moveSub;
    std::vector<ProviderSubscription> laneSubs;
};

// Both ends are included: 1 to 40 adds 40 tickets, of which a first page of 30 shows 1 to 30. Keep
// ids apart between lanes, because the world looks a ticket up by id and takes the first match.
void addLane(TicketWorld& world, const QString& lane, int from, int to) {
    for (int i = from; i <= to; ++i) {
        world.add({.id = QString::number(i), .lane = lane});
    }
}

} // namespace

TEST(TicketBoardLaneTest, EachLaneLoadsItsOwnLaneAndOnlyAChangedLaneQueryReloadsIt) {
    BoardFixture s;
    s.world.add({.id = "1", .lane = "todo", .title = "Fix the roof"});
    s.world.add({.id = "2", .lane = "ongoing"});
    s.showLanes();
    EXPECT_EQ(s.ids(Board::todo), QStringList{"1"});
    EXPECT_EQ(s.ids(Board::ongoing), QStringList{"2"});
    EXPECT_FALSE(s.rows(Board::todo).isLoadingMore);
    // One first-page request for each lane; with the total of 5 checked below, this rules out a
    // second load or an early next page.
    for (const Board lane : ticketBoardLanes) {
        EXPECT_EQ(
            s.world.listRequestsWith({"page=1", "per_page=30",
                                      "board_status=" + WorkRequestBoardStatusApi::apiValue(lane)}),
            1);
    }
    // None of these three changes is part of a lane's query. The draft search starts to count when
    // applyFilters takes it over.
    s.page().selectBoardTab(Board::ongoing);
    s.page().selectPage(3);
    s.page().setDraftSearch(QStringLiteral("roof"));
    // A wrong reload would need a turn of the event loop to be sent, so the count is checked only
    // after idling.
    s.idle();
    EXPECT_EQ(s.requests(), 5) << "tabs, list pages and drafts reload no lane";

    s.page().applyFilters();
    // Five first loads plus one reload for each lane makes 10. The count rises when requests
    // arrive, not when replies do, hence the second wait for the lane itself.
    ASSERT_TRUE(s.settle([&] { return s.requests() == 10; }));
    ASSERT_TRUE(s.settle([&] { return !s.laneValue(Board::ongoing).isLoading(); }));
    EXPECT_EQ(s.world.listRequestsWith({"search=roof", "page=1"}), 5);
    // The search keeps "Fix the roof" and drops ticket 2, whose default title is "Ticket 2", so
    // the ongoing lane comes back empty.
    EXPECT_EQ(s.ids(Board::todo), QStringList{"1"});
    EXPECT_TRUE(s.ids(Board::ongoing).isEmpty());

    s.page().resetFilters();
    ASSERT_TRUE(s.settle([&] { return s.requests() == 15; }));
    // Reaching 15 does not show that the reloads have stopped; the extra idle time lets a
    // sixteenth request appear before the count is checked again.
    s.idle();
    EXPECT_EQ(s.requests(), 15) << "a reset reloads every lane once at once";
}

TEST(TicketBoardLaneTest, RowOperationsKeepOneCardPerIdAndTotalsNeverBelowZeroSendingNothing) {
    BoardFixture s;
    s.world.add({.id = "1", .lane = "todo"});
    // The server's count lags: one row listed, a total of 0.
    s.world.listReply = [](const FakeHttpRequest& r) -> std::optional<QJsonObject> {
        if (r.query.queryItemValue("board_status") != "todo") {
            // Without a shaped reply the world answers from its own tickets, so the other lanes
            // load as usual and come back empty.
            return std::nullopt;
        }
        return QJsonObject{
            {"data", QJsonArray{ticketJson({.id = "1"})}},
            {"meta",
             QJsonObject{{"current_page", 1}, {"last_page", 1}, {"per_page", 30}, {"total", 0}}}};
    };
    s.showLanes();
    const qsizetype sent = s.requests();
    const WorkRequest one = s.row(Board::todo, "1");

    struct Step {
        const char* name;
        std::function<void()> run;
        Board lane;
        QStringList ids;
        qint64 total;
    };
    const Step steps[] = {
        {"insert",
         [&] { s.lane(Board::ongoing).insertRow(one.movedTo(Board::ongoing)); },
         Board::ongoing,
         {"1"},
         1},
        {"insert twice", [&] { s.lane(Board::ongoing).insertRow(one); }, Board::ongoing, {"1"}, 1},
        {"remove on total 0", [&] { s.lane(Board::todo).removeRow("1"); }, Board::todo, {}, 0},
        {"remove absent", [&] { s.lane(Board::todo).removeRow("1"); }, Board::todo, {}, 0},
        {"remove absent elsewhere",
         [&] { s.lane(Board::ongoing).removeRow("7"); },
         Board::ongoing,
         {"1"},
         1},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(s.ids(step.lane), step.ids) << step.name;
        EXPECT_EQ(s.rows(step.lane).meta.total, step.total) << step.name;
    }
    EXPECT_FALSE(s.rows(Board::todo).meta.hasNextPage());
    EXPECT_EQ(s.requests(), sent) << "row operations send nothing";
}

TEST(TicketBoardLaneTest, RowOperationsOnALaneWithoutDataAreIgnored) {
    BoardFixture s;
    // With every reply held no lane can become ready, so showLanes must not wait for them.
    s.world.hold = [](const FakeHttpRequest&) { return true; };
    s.showLanes(false);
    ASSERT_TRUE(s.settle([&] { return s.world.held() == 5; }));
    WorkRequest ticket;
    ticket.id = QStringLiteral("5");
    // Neither call may create a lane out of nothing: a lane holding just this ticket would look
    // loaded while its real first page is still on the way.
    s.lane(Board::todo).insertRow(ticket);
    s.lane(Board::todo).removeRow(QStringLiteral("5"));
    EXPECT_FALSE(s.laneValue(Board::todo).hasValue());
    // With no page loaded there is nothing to continue from, so the task is done at once, without
    // waiting for the held replies.
    TaskResult<void> more(s.lane(Board::todo).loadMore());
    EXPECT_TRUE(more.isDone());
    // Clearing hold affects requests still to come; the replies already kept go out through
    // release.
    s.world.hold = nullptr;
    s.world.release();
    ASSERT_TRUE(s.settle([&] { return !s.laneValue(Board::todo).isLoading(); }));
    // Still the five first loads, so the early loadMore sent no request.
    EXPECT_EQ(s.requests(), 5);
}

TEST(TicketBoardLaneTest, ARepeatingNextPageAddsEachTicketOnceAndTakesItsTotal) {
    BoardFixture s;
    addLane(s.world, "todo", 1, 30);
    // Emptied in the stored JSON, because ticketJson would replace an empty title with "Ticket
    // 30".
    s.world.tickets.last()["title"] = "";
    const QJsonObject repeating = stateFixture("lane_page_repeating.json");
    // stateFixture returns an empty object for a file it can't read, so a wrong fixture directory
    // stops the test here and not in a confusing check further down.
    ASSERT_FALSE(repeating.isEmpty());
    s.world.listReply = [&](const FakeHttpRequest& r) -> std::optional<QJsonObject> {
        if (r.query.queryItemValue("page") == "2") {
            return repeating;
        }
        // Page 1 says more pages follow.
        QJsonArray rows;
        for (const QJsonObject& ticket : s.world.tickets) {
            if (ticket.value("board_status").toString() == r.query.queryItemValue("board_status")) {
                rows.append(ticket);
            }
        }
        // The 30 stored tickets would fill exactly one page, (30 + 29) / 30 = 1, and leave nothing
        // to load. Claiming 4 pages makes the lane ask for page 2, while empty lanes report a
        // single page.
        return QJsonObject{{"data", rows},
                           {"meta", QJsonObject{{"current_page", 1},
                                                {"last_page", rows.isEmpty() ? 1 : 4},
                                                {"per_page", 30},
                                                {"total", rows.isEmpty() ? 0 : 99}}}};
    };
    s.showLanes();
    ASSERT_EQ(s.rows(Board::todo).rows.size(), 30);
    TaskResult<void> more = finish(s.lane(Board::todo).loadMore());
    ASSERT_TRUE(more.isDone());
    const QStringList ids = s.ids(Board::todo);
    // The 30 rows of page 1 plus the two ids the lane did not have yet; ids that come again add no
    // second card and the order stays as it was.
    EXPECT_EQ(ids.size(), 32);
    EXPECT_EQ(ids.mid(28), (QStringList{"29", "30", "31", "32"}));
    EXPECT_EQ(s.rows(Board::todo).meta.total, 99);
    EXPECT_EQ(s.rows(Board::todo).meta.currentPage, 2);
    EXPECT_FALSE(s.rows(Board::todo).isLoadingMore);
    EXPECT_EQ(s.world.listRequestsWith({"board_status=todo", "page=2", "per_page=30"}), 1);
}

TEST(TicketBoardLaneTest, ALaneReplyWithoutMetaKeepsItsRowsWithTheDefaultPaging) {
    BoardFixture s;
    const QJsonObject bare = stateFixture("lane_page_without_meta.json");
    ASSERT_FALSE(bare.isEmpty());
    s.world.listReply = [&](const FakeHttpRequest& r) -> std::optional<QJsonObject> {
        if (r.query.queryItemValue("board_status") == "ongoing") {
            return bare;
        }
        return std::nullopt;
    };
    s.showLanes();
    EXPECT_EQ(s.ids(Board::ongoing), (QStringList{"1", "2"}));
    // The expected value comes from PageMeta::from itself, so this checks that the lane falls back
    // to it and not what the defaults are.
    EXPECT_EQ(s.rows(Board::ongoing).meta, PageMeta::from(bare, WorkRequestQuery::pageSize, 1, 2));
}

TEST(TicketBoardLaneTest, AMoveDuringAPageFetchDropsThePageAndClearsTheLoadingFlag) {
    struct Case {
        const char* name;
        // The ticket moved: out of the paging lane, or into it.
        QString ticket;
        Board from;
        Board to;
        QStringList topOfTodo;
        qsizetype todoRows;
    };
    const Case cases[] = {
        {"a move out of the lane", "1", Board::todo, Board::ongoing, {"2"}, 29},
        {"a move into the lane", "90", Board::ongoing, Board::todo, {"90", "1"}, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture s;
        addLane(s.world, "todo", 1, 40);
        s.world.add({.id = "90", .lane = "ongoing"});
        s.showLanes();
        ASSERT_EQ(s.rows(Board::todo).rows.size(), 30);
        // Page 2 alone is held, so the status POST below is answered while the page is still on
        // its way.
        s.world.hold = [](const FakeHttpRequest& r) {
            return r.query.queryItemValue("page") == "2";
        };
        TaskResult<void> next(s.lane(Board::todo).loadMore());
        // The flag is set before the task first waits, so it can be seen without running the event
        // loop.
        EXPECT_TRUE(s.rows(Board::todo).isLoadingMore);
        ASSERT_TRUE(s.settle([&] { return s.world.held() == 1; }));

        TaskResult<void> moving = finish(s.mover().move(s.row(c.from, c.ticket), c.to));
        ASSERT_TRUE(moving.isDone());
        // This reply was built before the move and describes the lane as it was then. It must
        // arrive after the move has finished, or the test would not cover the overlap.
        s.world.release();
        ASSERT_TRUE(s.settle([&] { return next.isDone(); }));
        EXPECT_EQ(s.rows(Board::todo).rows.size(), c.todoRows) << "the page is never merged";
        EXPECT_EQ(s.ids(Board::todo).mid(0, c.topOfTodo.size()), c.topOfTodo);
        EXPECT_FALSE(s.rows(Board::todo).isLoadingMore) << "the loading row goes";
        EXPECT_EQ(s.rows(Board::todo).meta.currentPage, 1);
        EXPECT_EQ(s.ids(c.to).value(0), c.ticket) << "the moved ticket stays on top";

        // The lane pages on afterwards.
        s.world.hold = nullptr;
        // The dropped page left currentPage at 1, so this call asks for page 2 again: two such
        // requests in all, the dropped one and this one.
        TaskResult<void> again = finish(s.lane(Board::todo).loadMore());
        ASSERT_TRUE(again.isDone());
        EXPECT_EQ(s.world.listRequestsWith({"board_status=todo", "page=2"}), 2);
        EXPECT_EQ(s.rows(Board::todo).meta.currentPage, 2);
        EXPECT_FALSE(s.rows(Board::todo).isLoadingMore);
    }
}

TEST(TicketBoardLaneTest, AFailedNextPageIsLoggedKeepsTheLaneAndTheNextScrollRetries) {
    BoardFixture s;
    addLane(s.world, "ongoing", 1, 35);
    s.showLanes();
    // A copy, not a reference, so the comparison after the failure is with the lane as it was
    // before.
    const TicketBoardLane before = s.rows(Board::ongoing);
    // Page 2 gets a 500 whose message turns up in the log line below.
    s.world.failList = [](const FakeHttpRequest& r) {
        return r.query.queryItemValue("page") == "2";
    };
    DevLogCapture log;
    TaskResult<void> failed = finish(s.lane(Board::ongoing).loadMore());
    ASSERT_TRUE(failed.isDone());
    EXPECT_EQ(s.rows(Board::ongoing), before) << "rows, total and flag as they were";
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("TicketBoardLaneNotifier: lane ongoing next page failed: The list is down")))
        << log.lines.join('\n').toStdString();

    s.world.failList = nullptr;
    TaskResult<void> retried = finish(s.lane(Board::ongoing).loadMore());
    ASSERT_TRUE(retried.isDone());
    // The first 30 rows plus the 5 of page 2: the failed try left currentPage alone, so the same
    // page is fetched again and none is skipped.
    EXPECT_EQ(s.rows(Board::ongoing).rows.size(), 35);
    EXPECT_EQ(s.world.listRequestsWith({"board_status=ongoing", "page=2"}), 2);
}

TEST(TicketBoardLaneTest, OneLanesFirstPageFailingLeavesTheOthersAndItsRetryReloadsOnlyIt) {
    BoardFixture s;
    addLane(s.world, "todo", 1, 2);
    addLane(s.world, "completed", 3, 3);
    s.world.failList = [](const FakeHttpRequest& r) {
        return r.query.queryItemValue("board_status") == "completed";
    };
    s.showLanes();
    ASSERT_TRUE(s.laneValue(Board::completed).hasError());
    EXPECT_EQ(s.laneValue(Board::completed).error().message, QStringLiteral("The list is down"));
    EXPECT_EQ(s.ids(Board::todo), (QStringList{"1", "2"}));

    // Cleared before the lane is invalidated, otherwise the new request would get the same 500.
    s.world.failList = nullptr;
    s.container.invalidate(ticketBoardLaneProvider(Board::completed));
    ASSERT_TRUE(s.settle([&] { return s.laneValue(Board::completed).hasValue(); }));
    EXPECT_EQ(s.ids(Board::completed), QStringList{"3"});
    EXPECT_EQ(s.requests(), 6) << "only the failed lane loaded again";
    EXPECT_EQ(s.world.listRequestsWith({"board_status=completed"}), 2);
}

TEST(TicketBoardMoveTest, AMoveShowsAtOnceKeepsTheOptimisticRowsAndBumpsNothing) {
    BoardFixture s;
    addLane(s.world, "todo", 1, 3);
    s.world.add({.id = "4", .lane = "ongoing"});
    s.showLanes();
    const qsizetype loads = s.requests();
    // Holding the POST freezes the move between the optimistic change and the server's answer; the
    // checks up to release look at that moment.
    s.world.hold = [](const FakeHttpRequest& r) { return r.method == "POST"; };

    DevLogCapture log;
    TaskResult<void> moving(s.mover().move(s.row(Board::todo, "1"), Board::ongoing));
    // Read without running the event loop: flag, rows and totals have already changed when move
    // first waits. Ticket 1 goes to the top of ongoing, so the totals go from 3 and 1 to 2 and 2.
    EXPECT_TRUE(s.moveState().isMoving);
    EXPECT_EQ(s.ids(Board::todo), (QStringList{"2", "3"}));
    EXPECT_EQ(s.rows(Board::todo).meta.total, 2);
    EXPECT_EQ(s.ids(Board::ongoing), (QStringList{"1", "4"}));
    EXPECT_EQ(s.rows(Board::ongoing).meta.total, 2);
    EXPECT_EQ(s.row(Board::ongoing, "1").boardStatus, Board::ongoing);

    // A second drop while the first is on its way does nothing.
    TaskResult<void> second(s.mover().move(s.row(Board::todo, "2"), Board::completed));
    EXPECT_TRUE(second.isDone());
    EXPECT_EQ(s.ids(Board::todo), (QStringList{"2", "3"}));
    ASSERT_TRUE(s.settle([&] { return s.world.held() == 1; }));
    // settle has idled after the first POST was held, so a POST from the second drop would be
    // counted here as well.
    EXPECT_EQ(s.world.statusWrites(), 1);
    // value(0) gives an empty request when none was sent, and the size check below then stops the
    // test.
    const QList<FakeHttpPart> parts =
        s.h.backend.requestsTo("/work-requests/1/status", "POST").value(0).multipartParts();
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts.at(0).name, "status");
    EXPECT_EQ(QString::fromUtf8(parts.at(0).body), QStringLiteral("ongoing"));

    s.world.release();
    ASSERT_TRUE(s.settle([&] { return moving.isDone(); }));
    EXPECT_EQ(s.moveState(), TicketBoardMoveState{});
    // The world adds " (server)" to the title of a ticket it moves, so the plain title proves that
    // the reply did not replace the row.
    EXPECT_EQ(s.row(Board::ongoing, "1").title, QStringLiteral("Ticket 1"))
        << "the optimistic copy, not the server's";
    // A bump would reload the lanes, so the revision has to stay at 0 for the optimistic rows to
    // remain.
    EXPECT_EQ(s.container.read(workRequestsRevisionProvider).state(), 0);
    EXPECT_EQ(s.requests(), loads) << "no lane reloads";
    EXPECT_TRUE(log.lines.contains("TicketBoardMoveNotifier: Ticket 1 moved to ongoing"));

    // Onto its own lane: nothing.
    TaskResult<void> own = finish(s.mover().move(s.row(Board::ongoing, "1"), Board::ongoing));
    EXPECT_TRUE(own.isDone());
    EXPECT_EQ(s.world.statusWrites(), 1);
}

TEST(TicketBoardMoveTest, ARefusedMoveReturnsToTheTopOfItsLaneAndKeepsTheMessage) {
    BoardFixture s;
    addLane(s.world, "todo", 1, 3);
    s.world.add({.id = "4", .lane = "ongoing"});
    // Ticket 3 starts last in its lane, which makes its return to the top visible: 1, 2, 3 becomes
    // 3, 1, 2.
    s.world.refusedMoves = {QStringLiteral("3")};
    s.showLanes();
    DevLogCapture log;
    TaskResult<void> refused = finish(s.mover().move(s.row(Board::todo, "3"), Board::ongoing));
    ASSERT_TRUE(refused.isDone());
    EXPECT_EQ(s.ids(Board::todo), (QStringList{"3", "1", "2"})) << "back, first in its lane";
    EXPECT_EQ(s.rows(Board::todo).meta.total, 3);
    EXPECT_EQ(s.ids(Board::ongoing), QStringList{"4"});
    EXPECT_EQ(s.rows(Board::ongoing).meta.total, 1);
    EXPECT_EQ(s.row(Board::todo, "3").boardStatus, Board::todo);
    EXPECT_FALSE(s.moveState().isMoving);
    EXPECT_EQ(s.moveState().error, QStringLiteral("work_request_not_direct_lane"));
    EXPECT_TRUE(log.lines.contains(
        "TicketBoardMoveNotifier: Ticket 3 move failed: work_request_not_direct_lane"));
    s.mover().clearError();
    EXPECT_EQ(s.moveState(), TicketBoardMoveState{});
    // Clearing again with no error left must change nothing.
    s.mover().clearError();
    EXPECT_EQ(s.moveState(), TicketBoardMoveState{});
}

TEST(TicketBoardMoveTest, ResultsThatArriveAfterDisposalChangeNothing) {
    BoardFixture s;
    addLane(s.world, "todo", 1, 40);
    s.world.refusedMoves = {QStringLiteral("1")};
    s.showLanes();
    // Holds both kinds of reply this test needs late: first the refusal of the move, then the
    // second page of the lane.
    s.world.hold = [](const FakeHttpRequest& r) {
        return r.method == "POST" || r.query.queryItemValue("page") == "2";
    };
    TaskResult<void> moving(s.mover().move(s.row(Board::todo, "1"), Board::ongoing));
    ASSERT_TRUE(s.settle([&] { return s.world.held() == 1; }));
    // Nothing else listens to the mover, so it is disposed while its POST is still held.
    s.moveSub.close();
    s.idle();
    ASSERT_FALSE(s.container.exists(ticketBoardMoveProvider));
    s.world.release();
    ASSERT_TRUE(s.settle([&] { return moving.isDone(); }));
    EXPECT_EQ(s.ids(Board::ongoing), QStringList{"1"}) << "no mover left to put it back";

    TaskResult<void> next(s.lane(Board::todo).loadMore());
    ASSERT_TRUE(s.settle([&] { return s.world.held() == 1; }));
    // Disposes the lanes while page 2 is on its way. What remains to be checked is that the task
    // still ends when the reply comes.
    s.laneSubs.clear();
    s.idle();
    ASSERT_FALSE(s.container.exists(ticketBoardLaneProvider(Board::todo)));
    s.world.release();
    ASSERT_TRUE(s.settle([&] { return next.isDone(); }));
}

TEST(TicketBoardMoveTest, ARefusalAfterTheLanesReloadedMovesNoOtherRow) {
    BoardFixture s;
    addLane(s.world, "todo", 1, 3);
    s.world.add({.id = "4", .lane = "ongoing"});
    s.world.refusedMoves = {QStringLiteral("1")};
    s.showLanes();
    s.world.hold = [](const FakeHttpRequest& r) { return r.method == "POST"; };
    TaskResult<void> moving(s.mover().move(s.row(Board::todo, "1"), Board::ongoing));
    ASSERT_TRUE(s.settle([&] { return s.world.held() == 1; }));
    // Another change reloads the board meanwhile: the server still lists the ticket in todo.
    s.container.read(workRequestsRevisionProvider).bump();
    ASSERT_TRUE(s.settle([&] {
        return !s.laneValue(Board::todo).isLoading() && !s.laneValue(Board::ongoing).isLoading();
    }));
    ASSERT_EQ(s.ids(Board::todo), (QStringList{"1", "2", "3"}));
    s.world.release();
    ASSERT_TRUE(s.settle([&] { return moving.isDone(); }));
    EXPECT_EQ(s.ids(Board::todo), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(s.rows(Board::todo).meta.total, 3);
    EXPECT_EQ(s.ids(Board::ongoing), QStringList{"4"});
    EXPECT_EQ(s.rows(Board::ongoing).meta.total, 1);
    EXPECT_EQ(s.moveState().error, QStringLiteral("work_request_not_direct_lane"));
}
