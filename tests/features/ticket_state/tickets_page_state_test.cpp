/*
 * Runs the tickets list page, the board lanes and the creator options against a fake backend, and
 * judges them largely by how many list requests arrive and with which parameters. PageFixture
 * keeps its provider subscriptions as members, so what a test opened stays watched until the test
 * ends. Tests put their tickets into the world first, open the list or the lanes, then act on the
 * notifier and spin until the replies have landed. The requester table near the end needs no
 * backend and calls the rule directly.
 */
#include "ticket_state_fixture.h"

#include "features/request_ticket/presentation/request_ticket_providers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Board = WorkRequestBoardStatus;

// The tickets page in the lists view: its state and its list page watched, as the page does.
struct PageFixture : TicketStateHarness {
    // The callback is empty because tests read the state from the container; the subscription is
    // there to keep it watched.
    PageFixture() {
        stateSub = container.listen(ticketsNotifierProvider, [](const TicketsState&) {});
    }
    // Has to return void, since ASSERT_TRUE leaves the function with a plain return. Tests that
    // need the very first load to fail or wait must set that up before calling this.
    void showList() {
        listSub =
            container.listen(ticketsPageProvider, [](const AsyncValue<PaginatedWorkRequests>&) {});
        // A value alone is not enough: a reload keeps the earlier value while it runs, so the
        // loading flag has to be down as well.
        ASSERT_TRUE(settle([&] { return list().hasValue() && !list().isLoading(); }));
    }
    void showLanes() {
        // Opens one lane provider per board status, so five list requests go out beside the one of
        // the list page.
        for (const Board lane : ticketBoardLanes) {
            laneSubs.push_back(container.listen(ticketBoardLaneProvider(lane),
                                                [](const AsyncValue<TicketBoardLane>&) {}));
        }
        ASSERT_TRUE(settle([&] {
            return std::all_of(
                std::begin(ticketBoardLanes), std::end(ticketBoardLanes), [&](Board lane) {
                    const auto& value = container.read(ticketBoardLaneProvider(lane)).state();
                    return value.hasValue() && !value.isLoading();
                });
        }));
    }
    const AsyncValue<PaginatedWorkRequests>& list() {
        return container.read(ticketsPageProvider).state();
    }
    // Counts requests of the list page and of the lanes together, as both ask the same endpoint.
    qsizetype requests() const { return world.listRequests().size(); }

    ProviderSubscription stateSub;
    ProviderSubscription listSub;
    std::vector<ProviderSubscription> laneSubs;
};

void addTodo(TicketWorld& world, int count) {
    for (int i = 1; i <= count; ++i) {
        world.add({.id = QString::number(i), .lane = "todo"});
    }
}

} // namespace

TEST(TicketsPageTest, DraftEditsAndListsVersusTableSendNothingAndApplySendsOne) {
    PageFixture s;
    addTodo(s.world, 3);
    s.showList();
    ASSERT_EQ(s.requests(), 1);
    EXPECT_EQ(s.world.listRequestsWith({"page=1", "per_page=30", "board_status=todo"}), 1);

    s.page().beginFilterEdit();
    s.page().setDraftSearch(QStringLiteral("Ticket 2"));
    // The external lane reaches the server as kind=support, which the request check after applying
    // looks for.
    s.page().toggleDraftLane(WorkRequestLane::external);
    s.page().setDraftStartDate(QDate(2026, 11, 30));
    s.page().selectViewMode(TicketViewMode::table);
    s.page().selectViewMode(TicketViewMode::lists);
    s.idle();
    EXPECT_EQ(s.requests(), 1) << "draft edits and lists/table reload nothing";

    s.page().applyFilters();
    ASSERT_TRUE(s.settle([&] { return s.requests() == 2 && !s.list().isLoading(); }));
    EXPECT_EQ(s.requests(), 2);
    // One request must carry the search, the lane, the start date and the tab together; parameters
    // spread over several requests would not match.
    EXPECT_EQ(s.world.listRequestsWith({"search=Ticket 2", "kind=support",
                                        "created_from=2026-11-30", "board_status=todo"}),
              1);
    EXPECT_EQ(idsOf(s.list().value().items), QStringList{"2"});

    s.page().beginFilterEdit();
    // beginFilterEdit has just made the draft equal to the applied filters, so this apply finds
    // nothing new to load.
    s.page().applyFilters();
    s.idle();
    EXPECT_EQ(s.requests(), 2) << "applying the filters in force again reloads nothing";
}

TEST(TicketsPageTest, ABumpReloadsTheListAndEveryLaneOnceAndAMoveBumpsNothing) {
    PageFixture s;
    addTodo(s.world, 2);
    s.world.add({.id = "9", .lane = "ongoing"});
    s.showList();
    s.showLanes();
    // One request for the list page and one for each of the five lanes.
    ASSERT_EQ(s.requests(), 6);
    const QList<FakeHttpRequest> before = s.world.listRequests();

    s.container.read(workRequestsRevisionProvider).bump();
    // Six watched loads run twice: 6 + 6 = 12.
    ASSERT_TRUE(s.settle([&] { return s.requests() == 12; }));
    EXPECT_EQ(s.requests(), 12) << "one more for the list and each lane, no more";
    for (const Board lane : ticketBoardLanes) {
        const QString wire = WorkRequestBoardStatusApi::apiValue(lane);
        // The list shows "todo" too.
        const int expected = lane == Board::todo ? 4 : 2;
        EXPECT_EQ(s.world.listRequestsWith({"board_status=" + wire}), expected)
            << wire.toStdString();
    }

    ProviderSubscription mover =
        s.container.listen(ticketBoardMoveProvider, [](const TicketBoardMoveState&) {});
    // Taken by value, so the ticket handed to the move stays the same while the lane's rows
    // change.
    const WorkRequest nine =
        s.container.read(ticketBoardLaneProvider(Board::ongoing)).state().value().rows.at(0);
    TaskResult<void> moving =
        finish(s.container.read(ticketBoardMoveProvider).move(nine, Board::completed));
    ASSERT_TRUE(moving.isDone());
    s.idle();
    // Still the 1 from the bump above, so the move has not raised the revision that makes the list
    // and lanes reload.
    EXPECT_EQ(s.container.read(workRequestsRevisionProvider).state(), 1);
    EXPECT_EQ(s.requests(), 12) << "a board move reloads nothing";
}

TEST(TicketsPageTest, OfTwoQuickQueriesTheLaterShowsThoughTheEarlierReplyArrivesLast) {
    PageFixture s;
    // At 30 a page, 75 tickets give 1 to 30, 31 to 60 and 61 to 75, so page 3 starts at 61 and
    // holds 15.
    addTodo(s.world, 75);
    s.showList();
    // Set after the first load, which would otherwise never finish in showList.
    s.world.hold = [](const FakeHttpRequest&) { return true; };
    s.page().selectPage(2);
    s.page().selectPage(3);
    // Both requests must be waiting before the release, or their replies could not arrive in
    // reversed order.
    ASSERT_TRUE(s.settle([&] { return s.world.held() == 2; }));
    // Page 3 is answered first and page 2 last; the late page 2 must not replace what is shown.
    s.world.releaseNewestFirst();
    ASSERT_TRUE(s.settle([&] { return !s.list().isLoading(); }));
    s.idle();
    ASSERT_TRUE(s.list().hasValue());
    EXPECT_EQ(s.list().value().meta.currentPage, 3);
    EXPECT_EQ(idsOf(s.list().value().items).value(0), QStringLiteral("61"));
    EXPECT_EQ(s.list().value().items.size(), 15);
}

TEST(TicketsPageTest, AFailedPageRaisesTheServersMessage) {
    PageFixture s;
    s.world.failList = [](const FakeHttpRequest&) { return true; };
    // Subscribes by hand because showList waits for a value, and this load ends in an error.
    s.listSub =
        s.container.listen(ticketsPageProvider, [](const AsyncValue<PaginatedWorkRequests>&) {});
    ASSERT_TRUE(s.settle([&] { return s.list().hasError(); }));
    EXPECT_EQ(s.list().error().message, QStringLiteral("The list is down"));
}

TEST(TicketCreatorOptionsTest, RequestersOfTheRowsOnceEachByNameInCharacterCodeOrder) {
    struct Row {
        QString id;
        QString name;
    };
    struct Case {
        const char* name;
        // The outer list stands for the lanes in their order, the inner one for the rows of a
        // lane.
        QList<QList<Row>> lists;
        QList<TicketCreatorOption> expected;
    };
    const Case cases[] = {
        {"nothing loaded", {}, {}},
        {"blank id or name skipped",
         {{{"", "Nobody"}, {"u3", ""}, {"u1", "Aye"}}},
         {{"u1", "Aye"}}},
        {"a later name wins",
         {{{"u1", "Aye"}, {"u2", "Bo"}, {"u1", "Aye Aye"}}},
         {{"u1", "Aye Aye"}, {"u2", "Bo"}}},
        {"upper case before lower case",
         {{{"u1", "adam"}, {"u2", "Zed"}, {"u3", "Mya"}}},
         {{"u3", "Mya"}, {"u2", "Zed"}, {"u1", "adam"}}},
        {"lanes in order, the later lane naming the id",
         {{{"u1", "Old name"}}, {}, {{"u2", "Bo"}, {"u1", "New name"}}},
         {{"u2", "Bo"}, {"u1", "New name"}}},
    };
    for (const Case& c : cases) {
        QList<QList<WorkRequest>> lists;
        // Runs on across the lists, so ticket ids never repeat and a merge can come from the
        // requester id alone.
        int n = 0;
        for (const QList<Row>& rows : c.lists) {
            QList<WorkRequest> tickets;
            for (const Row& row : rows) {
                WorkRequest ticket;
                ticket.id = QString::number(++n);
                ticket.requesterId = row.id;
                ticket.requesterName = row.name;
                tickets.append(ticket);
            }
            lists.append(tickets);
        }
        EXPECT_EQ(ticket_list_rules::creatorOptions(lists), c.expected) << c.name;
    }
}

TEST(TicketCreatorOptionsTest, TheBoardOffersTheLanesRowsAlsoWhileALaneReloadsTheListItsPage) {
    PageFixture s;
    s.world.add({.id = "1", .lane = "todo", .requesterId = "u1", .requesterName = "Aye"});
    s.world.add({.id = "2", .lane = "ongoing", .requesterId = "u2", .requesterName = "Bo"});
    ProviderSubscription options =
        s.container.listen(ticketCreatorOptionsProvider, [](const QList<TicketCreatorOption>&) {});
    EXPECT_TRUE(s.container.read(ticketCreatorOptionsProvider).isEmpty())
        << "none while the page never loaded";
    s.showList();
    EXPECT_EQ(s.container.read(ticketCreatorOptionsProvider),
              (QList<TicketCreatorOption>{{"u1", "Aye"}}))
        << "the list page: the todo tab only";

    // The options follow the view mode: the list page feeds them in the lists view, the lanes in
    // the column view.
    s.page().selectViewMode(TicketViewMode::column);
    s.showLanes();
    EXPECT_EQ(s.container.read(ticketCreatorOptionsProvider),
              (QList<TicketCreatorOption>{{"u1", "Aye"}, {"u2", "Bo"}}));

    // A reload whose reply is held keeps the lanes' rows, and they still count.
    s.world.hold = [](const FakeHttpRequest&) { return true; };
    s.container.read(workRequestsRevisionProvider).bump();
    // Five lane reloads at least; the list page is still subscribed, so its own reload may be held
    // too.
    ASSERT_TRUE(s.settle([&] { return s.world.held() >= 5; }));
    EXPECT_TRUE(s.container.read(ticketBoardLaneProvider(Board::ongoing)).state().isLoading());
    EXPECT_EQ(s.container.read(ticketCreatorOptionsProvider),
              (QList<TicketCreatorOption>{{"u1", "Aye"}, {"u2", "Bo"}}));
    // Cleared before the release, so that a request arriving later is answered at once.
    s.world.hold = nullptr;
    s.world.release();
    ASSERT_TRUE(s.settle([&] {
        return !s.container.read(ticketBoardLaneProvider(Board::ongoing)).state().isLoading();
    }));
}
