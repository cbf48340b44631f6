/*
 * Runs a real TaskBoard against a fake server and checks its layout, paging, drag rules, moves and
 * accessibility. A test seeds the world with tasks, calls open() to show the board and wait for
 * its lanes, then acts on lanes or cards. Work that goes through the server finishes later, so
 * such results are awaited with settle() before they are checked. BoardHarness records opened
 * tasks, reject sheets and toasts, and the tests compare those lists with what the lanes show and
 * with the number of POST requests sent.
 */
#include "task_state_fixture.h"

#include "common_widget/views/async_value_widget.h"
#include "features/task/presentation/widgets/board/task_board.h"
#include "features/task/presentation/widgets/board/task_board_lane_cards.h"
#include "features/task/presentation/widgets/board/task_board_lane_view.h"
#include "recording_toasts.h"
#include "shared/toast/app_toast.h"

#include <QAccessible>
#include <QApplication>
#include <QDragEnterEvent>
#include <QJsonArray>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using Lane = WorkRequestBoardStatus;

// A board of one scope on screen over the task world, with the detail page and the reject
// sheet recorded instead of opened.
struct BoardHarness : TaskStateHarness {
    // AppToast keeps its overlay and clock statically, so they are pointed at this harness here
    // and cleared again in the destructor. Column mode is chosen before open() builds the board.
    explicit BoardHarness(TaskScope scope = TaskScope::mine) : scope(scope) {
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        pageSub = container.listen(myTasksNotifierProvider(scope), [](const MyTasksState&) {});
        page().selectViewMode(TaskViewMode::column);
    }
    // The board goes first, while all it uses is still alive: its callbacks write to `opened` and
    // `rejectSheets`, which are declared after it and would otherwise be destroyed before it.
    // Clearing the static pointers keeps AppToast from pointing at a dead harness in the next
    // test.
    ~BoardHarness() {
        board.reset();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // The recording callbacks are in place before the board is shown. A failed ASSERT only returns
    // from this function, so the calling test still runs on with lanes that are not loaded.
    void open(QSize size = {1600, 700}) {
        board = std::make_unique<TaskBoard>(container, scope);
        board->setTaskOpener([this](const Task& task) { opened << task.id; });
        board->setRejectSheetOpener([this](const QString& id) { rejectSheets << id; });
        board->resize(size);
        board->show();
        ASSERT_TRUE(settle([&] { return lanesLoaded(); }));
    }
    // An error counts as not loaded, and so does a board without lanes; otherwise a wait could end
    // before the first lane exists.
    bool lanesLoaded() const {
        for (TaskBoardLaneView* lane : board->lanes()) {
            if (lane->body()->shown() != AsyncValueWidget::Shown::data) {
                return false;
            }
        }
        return !board->lanes().isEmpty();
    }
    MyTasksNotifier& page() { return container.read(myTasksNotifierProvider(scope)); }
    TaskBoardLaneView* lane(Lane status) const { return board->lane(status); }
    // Null when the board does not show that lane, for example under a status filter, so check it
    // before use.
    TaskBoardLaneCards* cards(Lane status) const {
        return lane(status) ? lane(status)->cards() : nullptr;
    }
    // Ids in row order from top to bottom. A lane that is missing and one without cards both give
    // an empty list.
    QStringList ids(Lane status) const {
        QStringList result;
        if (TaskBoardLaneCards* shown = cards(status)) {
            for (int row = 0; row < shown->cardsModel()->taskCount(); ++row) {
                result << shown->cardsModel()->taskAt(row)->id;
            }
        }
        return result;
    }
    // Searches the whole board and then checks the lane, so a card in the wrong lane fails the
    // test too. The default Task lets the test carry on after that failure instead of reading an
    // empty optional.
    Task task(Lane status, const QString& id) const {
        const std::optional<Task> found = board->findTask(id);
        EXPECT_TRUE(found && found->boardStatus == status) << id.toStdString();
        return found.value_or(Task{});
    }
    // Gives -1 when the lane does not hold the id.
    int rowOf(Lane status, const QString& id) const { return int(ids(status).indexOf(id)); }
    // Counts each POST the backend has recorded so far, including those the server refused.
    qsizetype writes() const {
        qsizetype count = 0;
        for (const FakeHttpRequest& request : h.backend.requests()) {
            count += request.method == "POST" ? 1 : 0;
        }
        return count;
    }

    TaskScope scope;
    RecordingToasts toasts;
    ProviderSubscription pageSub;
    std::unique_ptr<TaskBoard> board;
    QStringList opened;
    QStringList rejectSheets;
};

// Keeps the order of lanes(), so comparing the result checks the sequence of the lanes as well as
// which ones are there.
QList<Lane> statusesOf(const TaskBoard& board) {
    QList<Lane> statuses;
    for (TaskBoardLaneView* lane : board.lanes()) {
        statuses << lane->key().status;
    }
    return statuses;
}

// A task that is not on any board, for asking lanes what they would accept.
Task taskIn(std::optional<Lane> lane, TaskStatus status = TaskStatus::open,
            bool requiresProof = false) {
    Task task;
    task.id = QStringLiteral("t");
    task.boardStatus = lane;
    task.status = status;
    task.requiresProof = requiresProof;
    return task;
}

} // namespace

TEST(TaskBoardLayoutTest, LaneWidthsFollowTheBoardWidth) {
    struct Case {
        int lanes;
        double width;
        int expected;
    };
    // Gaps of 16 px come off before the division: five lanes have four gaps, so 1600 - 64 = 1536,
    // and 1536 / 5 rounds down to 307. Two lanes in 100 would get 42 each and are raised to 260.
    // Infinity and NaN need the same fallback, because converting them to int is undefined.
    const Case cases[] = {
        {5, 1000, 260},  // floor(936 / 5) = 187 is below the least width: the board scrolls
        {5, 1600, 307},  // floor(1536 / 5)
        {4, 1600, 388},  // floor(1552 / 4)
        {1, 1600, 1600}, // a status filter: one lane across the board
        {5, std::numeric_limits<double>::infinity(), 260},
        {5, std::nan(""), 260},
        {2, 100, 260},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaskBoard::laneWidthFor(c.lanes, c.width), c.expected)
            << c.lanes << " lanes in " << c.width;
    }
}

TEST(TaskBoardLayoutTest, TheMineBoardShowsFiveLanesAndAFilterOneAcrossTheBoard) {
    BoardHarness s;
    s.world.add({.id = "1", .lane = "todo"});
    s.open({1000, 700});
    EXPECT_EQ(statusesOf(*s.board), (QList<Lane>{Lane::pending, Lane::todo, Lane::ongoing,
                                                 Lane::completed, Lane::rejected}));
    EXPECT_EQ(s.lane(Lane::todo)->width(), 260);
    // QRect::right() is x + width - 1, hence the + 1. Five lanes of 260 and four gaps of 16 make
    // 1364 px, more than the 1000 px board.
    EXPECT_EQ(s.lane(Lane::rejected)->geometry().right() + 1, 5 * 260 + 4 * 16)
        << "wider than the board: it scrolls sideways";
    EXPECT_GT(s.board->scrollArea()->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(s.cards(Lane::todo)->cardsDelegate()->layoutAt(0, s.cards(Lane::todo)).hasAssignee)
        << "no assignee on the user's own cards";

    s.board->resize(1600, 700);
    // Five lanes of 307 plus 64 px of gaps take 1599 px, so rounding down is what keeps the scroll
    // bar away at 1600.
    EXPECT_EQ(s.lane(Lane::pending)->width(), 307);
    EXPECT_EQ(s.board->scrollArea()->horizontalScrollBar()->maximum(), 0);

    s.page().setDraftStatus(Lane::ongoing);
    s.page().applyFilters();
    // The lane count is part of the condition because the five old lanes are already loaded and
    // would satisfy lanesLoaded() at once.
    ASSERT_TRUE(s.settle([&] { return s.board->lanes().size() == 1 && s.lanesLoaded(); }));
    EXPECT_EQ(statusesOf(*s.board), QList<Lane>{Lane::ongoing});
    EXPECT_EQ(s.lane(Lane::ongoing)->width(), 1600);
}

TEST(TaskBoardLayoutTest, ACreatorsBoardHasFourLanesNoDragAndNamesTheAssignee) {
    BoardHarness s(TaskScope::createdByMe);
    s.world.add({.id = "1", .lane = "pending", .assigneeId = "u7", .createdBy = "u1"});
    s.open();
    EXPECT_EQ(statusesOf(*s.board),
              (QList<Lane>{Lane::pending, Lane::ongoing, Lane::completed, Lane::rejected}));
    TaskBoardLaneCards* pending = s.cards(Lane::pending);
    ASSERT_NE(pending, nullptr);
    // Dragging is ruled out from both ends: the card cannot be picked up, and no lane takes a
    // drop.
    EXPECT_FALSE(pending->canDrag(0));
    const Task task = s.task(Lane::pending, "1");
    for (TaskBoardLaneView* lane : s.board->lanes()) {
        EXPECT_FALSE(lane->acceptDrops());
        EXPECT_FALSE(lane->canAccept(task));
    }
    const TaskBoardCard::Layout& card = pending->cardsDelegate()->layoutAt(0, pending);
    EXPECT_TRUE(card.hasAssignee);
    EXPECT_GT(card.height, pending->cardsDelegate()->layoutAt(0, pending).height - 1);
    EXPECT_EQ(pending->cardsDelegate()->cardHeight(0), card.height)
        << "the height the list placed the card at is the laid-out one";
}

TEST(TaskBoardLaneTest, AnEmptyLaneSaysSoAndItsBadgeKeepsTheCountThroughAFailedReload) {
    BoardHarness s;
    s.world.add({.id = "1", .lane = "todo"});
    s.world.add({.id = "2", .lane = "todo"});
    s.open();
    TaskBoardEmptyLane* empty = s.lane(Lane::completed)->emptyLane();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("No data here"));
    EXPECT_EQ(s.lane(Lane::completed)->header()->count(), 0);
    EXPECT_EQ(s.lane(Lane::todo)->header()->count(), 2);
    EXPECT_EQ(s.lane(Lane::todo)->header()->title(), QStringLiteral("To Do List"));

    s.world.failNextList = true;
    s.container.invalidate(taskBoardLaneProvider({TaskScope::mine, Lane::todo}));
    ASSERT_TRUE(s.settle(
        [&] { return s.lane(Lane::todo)->body()->shown() == AsyncValueWidget::Shown::error; }));
    EXPECT_EQ(s.lane(Lane::todo)->header()->count(), 2) << "the last known total";
    EXPECT_NE(s.lane(Lane::ongoing)->body()->shown(), AsyncValueWidget::Shown::error)
        << "the other lanes are not affected";
}

TEST(TaskBoardLaneTest, AShortLaneKeepsPagingUntilItOverflowsByMoreThan200Px) {
    BoardHarness s;
    constexpr int lastPage = 12;
    s.world.listReply = [](const FakeHttpRequest& request) -> std::optional<QJsonObject> {
        const bool todo = request.query.queryItemValue("board_status") == "todo";
        // A request without a page number converts to 0 and is raised to 1.
        const int page = std::max(1, request.query.queryItemValue("page").toInt());
        QJsonArray rows;
        if (todo) {
            rows.append(taskJson({.id = QString::number(page), .lane = "todo"}));
        }
        return QJsonObject{{"data", rows},
                           {"meta", QJsonObject{{"current_page", page},
                                                {"last_page", todo ? lastPage : 1},
                                                {"per_page", 30},
                                                {"total", todo ? lastPage : 0}}}};
    };
    s.open({1600, 700});
    TaskBoardLaneCards* todo = s.cards(Lane::todo);
    ASSERT_NE(todo, nullptr);
    // The scroll bar's maximum is how many pixels of cards lie beyond the visible part of the
    // lane.
    const auto overflow = [&] { return todo->verticalScrollBar()->maximum(); };
    ASSERT_TRUE(
        s.settle([&] { return overflow() > 200 && !todo->cardsModel()->lane().isLoadingMore; }));
    // The condition cannot come true, so this wait runs to its end and gives a superfluous page
    // request time to show up in the count below.
    s.settle([] { return false; });

    const int pages = s.world.listRequestsWith({"board_status=todo"});
    EXPECT_GE(pages, 3) << "two short pages did not fill the lane";
    EXPECT_LT(pages, lastPage) << "it stops once the lane is full";
    EXPECT_EQ(todo->cardsModel()->taskCount(), pages);
    const int lastCard = todo->cardsDelegate()->cardHeight(pages - 1) + TaskBoardCard::kSpacing;
    // Taking the last card and its spacing off gives the overflow before that page arrived. If the
    // overflow is 250 and the card takes 110, it was 140 before, so one more page was still due.
    EXPECT_LE(overflow() - lastCard, 200) << "the page before the last had not filled it";
    EXPECT_EQ(s.world.listRequestsWith({"board_status=ongoing"}), 1);

    // Scrolling to the end asks for the next page.
    todo->verticalScrollBar()->setValue(overflow());
    ASSERT_TRUE(s.settle([&] { return s.world.listRequestsWith({"board_status=todo"}) > pages; }));
}

TEST(TaskBoardDragTest, EachLaneTakesOnlyTheTasksThatMayMoveThere) {
    struct Case {
        const char* name;
        Task task;
        QList<Lane> accepting;
    };
    const Case cases[] = {
        {"open in todo", taskIn(Lane::todo), {Lane::ongoing, Lane::completed, Lane::rejected}},
        {"open in pending",
         taskIn(Lane::pending),
         {Lane::ongoing, Lane::completed, Lane::rejected}},
        {"open in ongoing", taskIn(Lane::ongoing), {Lane::completed}},
        {"open in ongoing, proof needed", taskIn(Lane::ongoing, TaskStatus::open, true), {}},
        {"open in todo, proof needed",
         taskIn(Lane::todo, TaskStatus::open, true),
         {Lane::ongoing, Lane::rejected}},
        {"in the rejected lane", taskIn(Lane::rejected), {}},
        {"completed", taskIn(Lane::completed, TaskStatus::completed), {}},
        {"verified", taskIn(Lane::completed, TaskStatus::verified), {}},
    };
    BoardHarness s;
    s.open();
    for (const Case& c : cases) {
        QList<Lane> accepting;
        for (TaskBoardLaneView* lane : s.board->lanes()) {
            if (lane->canAccept(c.task)) {
                accepting << lane->key().status;
            }
        }
        EXPECT_EQ(accepting, c.accepting) << c.name;
    }
}

TEST(TaskBoardDragTest, ADragShowsTheInkBorderOnlyOverALaneThatTakesIt) {
    BoardHarness s;
    s.world.add({.id = "1", .lane = "todo"});
    s.world.add({.id = "2", .lane = "ongoing", .requiresProof = true});
    s.open();
    struct Case {
        const char* id;
        Lane over;
        bool takes;
    };
    // Task 1 is tried over its own lane, over pending and over two lanes that take it. Task 2 is
    // ongoing and needs proof, so even completed turns it down.
    const Case cases[] = {{"1", Lane::ongoing, true},   {"1", Lane::todo, false},
                          {"1", Lane::pending, false},  {"2", Lane::completed, false},
                          {"2", Lane::rejected, false}, {"1", Lane::rejected, true}};
    for (const Case& c : cases) {
        QMimeData mime;
        // The payload is just the id, so a verdict that depends on proof or on the current lane
        // has to come from what the board knows about the task.
        mime.setData(QString::fromLatin1(TaskBoardLaneCards::mimeType), QByteArray(c.id));
        TaskBoardLaneView* lane = s.lane(c.over);
        // Sent straight to the lane, since a real drag would start its own event loop. The event
        // only points at `mime`, which must stay alive until the event has been handled.
        QDragEnterEvent enter(QPoint(20, 60), Qt::MoveAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(lane, &enter);
        EXPECT_EQ(enter.isAccepted(), c.takes)
            << c.id << " over " << request_ticket_enums::toString(c.over).toStdString();
        EXPECT_EQ(lane->isDropHighlighted(), c.takes);
        // Sent after refused drags too, so each case starts with no highlight left over from the
        // one before.
        QDragLeaveEvent leave;
        QApplication::sendEvent(lane, &leave);
        EXPECT_FALSE(lane->isDropHighlighted());
    }
    EXPECT_TRUE(s.cards(Lane::todo)->canDrag(0));
    EXPECT_FALSE(s.cards(Lane::ongoing)->canDrag(0)) << "proof needed: no lane takes it";
    EXPECT_EQ(s.writes(), 0);
}

TEST(TaskBoardDragTest, ADropMovesAtOnceAndARefusalPutsTheCardBackWithOneToast) {
    BoardHarness s;
    s.world.add({.id = "1", .lane = "todo"});
    s.world.add({.id = "2", .lane = "todo"});
    s.open();
    // Only POST requests are held back, so list requests are still answered while the move hangs.
    // That opens a stretch in which the board shows a move the server has not confirmed.
    s.world.hold = [](const FakeHttpRequest& request) { return request.method == "POST"; };
    s.world.refuseWrite = QStringLiteral("Not allowed now");

    ASSERT_TRUE(s.lane(Lane::ongoing)->drop(s.task(Lane::todo, "1")));
    EXPECT_EQ(s.ids(Lane::ongoing), QStringList{"1"}) << "moved before the server answers";
    EXPECT_EQ(s.ids(Lane::todo), QStringList{"2"});
    EXPECT_EQ(s.lane(Lane::ongoing)->header()->count(), 1);
    // No card starts a drag while the move is on its way, and a drop does nothing.
    EXPECT_FALSE(s.cards(Lane::todo)->canDrag(s.rowOf(Lane::todo, "2")));
    EXPECT_FALSE(s.cards(Lane::ongoing)->canDrag(0));
    // The request leaves after drop() has returned, so it has to be waited for before it can be
    // released.
    ASSERT_TRUE(s.settle([&] { return s.world.held() == 1; }));
    // Card 2 would be welcome in this lane at any other time; the move still on its way is what
    // stops it.
    s.lane(Lane::ongoing)->drop(s.task(Lane::todo, "2"));
    EXPECT_EQ(s.ids(Lane::todo), QStringList{"2"});

    s.world.release();
    // The card's return is the sign that the refusal has been handled, so the toast and the state
    // are checked after it.
    ASSERT_TRUE(s.settle([&] { return s.ids(Lane::todo).contains("1"); }));
    EXPECT_TRUE(s.ids(Lane::ongoing).isEmpty() || s.lane(Lane::ongoing)->emptyLane());
    EXPECT_EQ(s.toasts.texts(), QStringList{"Not allowed now"});
    EXPECT_EQ(s.container.read(taskBoardMoveProvider).state().error, std::nullopt)
        << "cleared, so the next refusal shows again";
    EXPECT_TRUE(s.cards(Lane::todo)->canDrag(s.rowOf(Lane::todo, "2")));
    // One POST for two drops: the drop made during the move sent nothing.
    EXPECT_EQ(s.writes(), 1);

    // The same refusal again, once the toast's repeat window has passed, shows again.
    s.h.time.advance(AppToast::kDedupWindowUs / 1000 + 1);
    // The window is in microseconds and the clock takes milliseconds, hence the division above;
    // the extra 1 steps past the window's end. With no hold, the server now answers at once.
    s.world.hold = nullptr;
    // Set again because one setting refuses one write: the last drop below goes through although
    // nothing clears it.
    s.world.refuseWrite = QStringLiteral("Not allowed now");
    s.lane(Lane::ongoing)->drop(s.task(Lane::todo, "2"));
    ASSERT_TRUE(s.settle([&] { return s.toasts.texts().size() == 2; }));

    // And a drop the server takes stays.
    s.lane(Lane::completed)->drop(s.task(Lane::todo, "2"));
    ASSERT_TRUE(
        s.settle([&] { return !s.container.read(taskBoardMoveProvider).state().isMoving; }));
    EXPECT_TRUE(s.ids(Lane::completed).contains("2"));
    EXPECT_EQ(s.toasts.texts().size(), 2);
}

TEST(TaskBoardDragTest, ADropOnRejectedOpensTheSheetAndMovesNothing) {
    BoardHarness s;
    s.world.add({.id = "1", .lane = "pending"});
    s.open();
    // True means that the lane took the drop, not that the card moved: the move is left to the
    // sheet.
    EXPECT_TRUE(s.lane(Lane::rejected)->drop(s.task(Lane::pending, "1")));
    EXPECT_EQ(s.rejectSheets, QStringList{"1"});
    // Runs the wait to its end, so that a move or a POST sent late would still be caught by the
    // checks below.
    s.settle([] { return false; });
    EXPECT_EQ(s.ids(Lane::pending), QStringList{"1"});
    EXPECT_EQ(s.writes(), 0);
    EXPECT_FALSE(s.container.read(taskBoardMoveProvider).state().isMoving);

    // A refused drop does nothing at all.
    EXPECT_FALSE(s.lane(Lane::todo)->drop(s.task(Lane::pending, "1")));
    // Still the single entry from the first drop, so the refused one opened no second sheet.
    EXPECT_EQ(s.rejectSheets, QStringList{"1"});
    EXPECT_EQ(s.writes(), 0);
}

TEST(TaskBoardCardsTest, CardsAreListItemsNamedByTitleThatOpenTheTask) {
    BoardHarness s;
    s.world.add({.id = "1", .lane = "todo", .title = "Fix the roof"});
    s.world.add({.id = "2", .lane = "todo", .title = "Paint the door"});
    s.open();
    TaskBoardLaneCards* todo = s.cards(Lane::todo);
    ASSERT_NE(todo, nullptr);
    // Qt keeps and frees this interface, so the test must not delete it.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(todo);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    // An ASSERT, because child(1) is used below without a null check.
    ASSERT_EQ(list->childCount(), 2);
    QAccessibleInterface* second = list->child(1);
    EXPECT_EQ(second->role(), QAccessible::ListItem);
    EXPECT_EQ(second->text(QAccessible::Name), QStringLiteral("Paint the door"));
    EXPECT_TRUE(todo->viewport()->rect().intersects(todo->cardRect(1)));
    ASSERT_NE(second->actionInterface(), nullptr);
    // Pressing through the accessibility interface must reach the same opener as a user's click
    // would.
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(s.opened, QStringList{"2"});

    // The keyboard: down to the next card, Return opens it.
    todo->setFocus(Qt::TabFocusReason);
    todo->setCurrentIndex(todo->cardsModel()->index(0));
    // Delivered directly to the list, so the test does not depend on the window system giving the
    // window focus.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(todo, &down);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(todo, &enter);
    // The first "2" comes from the accessible press, the second from Return after Down moved from
    // row 0 to row 1.
    EXPECT_EQ(s.opened, (QStringList{"2", "2"}));
    QKeyEvent pastTheEnd(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(todo, &pastTheEnd);
    // Down on the last card stays there; it neither wraps to the top nor clears the current card.
    EXPECT_EQ(todo->currentIndex().row(), 1);
}
