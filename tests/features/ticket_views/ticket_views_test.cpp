/*
 * Drives the ticket board, the tickets page, its phone version and the filter sheet as real
 * widgets over a fake ticket server. Each widget test fills the server's world, opens a view
 * through the harness and acts by click, key, drop or state change, then waits with settle before
 * it reads widgets, state and the count of requests sent. Those counts are the means of showing
 * that something was not asked twice, or not at all. A few tests need no server and check the
 * layout and meta texts of cards and rows directly. The toast service, toast clock and theme are
 * process-wide, so they are set and put back around their use.
 */
#include "ticket_state_fixture.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/common_floating_action_button.h"
#include "common_widget/buttons/task_app_bar_action.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/list_error_view.h"
#include "features/request_ticket/data/datasources/request_ticket_remote_datasource.h"
#include "features/request_ticket/data/repositories/request_ticket_repository_impl.h"
#include "features/request_ticket/presentation/offered/tickets_mobile_page.h"
#include "features/request_ticket/presentation/offered/tickets_page.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "features/request_ticket/presentation/widgets/board/ticket_board.h"
#include "features/request_ticket/presentation/widgets/board/ticket_board_lane_cards.h"
#include "features/request_ticket/presentation/widgets/board/ticket_board_lane_view.h"
#include "features/request_ticket/presentation/widgets/list/ticket_list_row.h"
#include "features/request_ticket/presentation/widgets/list/tickets_table.h"
#include "features/request_ticket/presentation/widgets/sheets/ticket_filter_sheet.h"
#include "l10n/app_localizations.h"
#include "recording_toasts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDragEnterEvent>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using Lane = WorkRequestBoardStatus;

// The ticket world on loopback with a permission set the test changes.
struct ViewsHarness {
    // The repository and the permissions are overridden in the container, so each view built from
    // it shares this server and this permission set. The permission override reads the member
    // through `this` whenever the provider is rebuilt, not once at the start.
    ViewsHarness()
        : container({requestTicketRepositoryProvider.overrideWithValue(
                         std::make_shared<RequestTicketRepositoryImpl>(
                             std::make_shared<RequestTicketRemoteDatasource>(*h.service))),
                     currentPermissionsProvider.overrideWith([this](Ref&) { return permissions; })},
                    &h.time) {
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        // Toasts are held back as repeats across the process: each test starts later.
        static int minutes = 0;
        // The counter goes up before it is used: the first harness in the process starts at 09:01,
        // the second at 09:02.
        h.time.setNow(
            QDateTime(QDate(2026, 12, 20), QTime(9, 0), QTimeZone::utc()).addSecs(60 * ++minutes));
        // The callback does nothing. The subscription is kept so that the notifier has a listener
        // before a view exists and after it is gone.
        stateSub = container.listen(ticketsNotifierProvider, [](const TicketsState&) {});
    }
    // The views go first, while the toast service is still in place. The two process-wide pointers
    // are cleared next, before the members they point to are destroyed.
    ~ViewsHarness() {
        board.reset();
        page.reset();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // Waits for the condition, then lets trailing work finish whether or not it was reached, so
    // that the caller's counts also catch a request too many. The result says whether the
    // condition came true and has to be asserted by the caller.
    bool settle(const std::function<bool()>& done) {
        const bool reached = spinUntil(done);
        idle();
        return reached;
    }
    // Neither condition can come true, so both spins use up their limit on purpose. Between them
    // the fake clock gets a turn without moving forward, and the second spin handles what that set
    // off.
    void idle() {
        spinUntil([] { return false; }, 30);
        h.time.advance(0);
        spinUntil([] { return false; }, 10);
    }
    // The set has to be replaced before the invalidation, since the rebuilt provider reads it.
    // Before a view is opened, assigning `permissions` directly will do.
    void setPermissions(QSet<QString> slugs) {
        permissions = std::move(slugs);
        container.invalidate(currentPermissionsProvider);
    }
    TicketsNotifier& state() { return container.read(ticketsNotifierProvider); }

    // `everyLane`: each lane shows data (else each has settled, data or error).
    void openBoard(bool everyLane = true) {
        // The mode is chosen before the board is built, so the state is in column mode when the
        // lanes first read it.
        state().selectViewMode(TicketViewMode::column);
        board = std::make_unique<TicketBoard>(container);
        board->setTicketOpener([this](const WorkRequest& ticket) { opened << ticket.id; });
        board->resize(1500, 700);
        board->show();
        // A failed ASSERT returns from this helper only; the calling test goes on after it.
        ASSERT_TRUE(settle([&] { return lanesLoaded(everyLane); }));
    }
    // A lane still loading makes this false in either mode. An error counts as settled only when
    // `everyLane` is false, which a test with a failing lane needs or it would wait in vain.
    bool lanesLoaded(bool everyLane = true) const {
        for (TicketBoardLaneView* lane : board->lanes()) {
            const AsyncValueWidget::Shown shown = lane->body()->shown();
            if (shown != AsyncValueWidget::Shown::data &&
                (everyLane || shown != AsyncValueWidget::Shown::error)) {
                return false;
            }
        }
        return true;
    }
    QStringList ids(Lane status) const {
        QStringList result;
        // A lane that shows no cards has no cards widget, and its list of ids is then empty.
        if (TicketBoardLaneCards* cards = board->lane(status)->cards()) {
            for (int row = 0; row < cards->cardsModel()->ticketCount(); ++row) {
                result << cards->cardsModel()->ticketAt(row)->id;
            }
        }
        return result;
    }
    // A drop of `id` on `lane` as the window system delivers it: enter, then drop.
    bool dragOnto(Lane status, const QByteArray& id,
                  const QString& type = QString::fromLatin1(TicketBoardLaneCards::mimeType)) {
        TicketBoardLaneView* lane = board->lane(status);
        QMimeData mime;
        mime.setData(type, id);
        QDragEnterEvent enter(QPoint(30, 80), Qt::MoveAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(lane, &enter);
        // Has to be read between the two events, as the drop takes the highlight away again.
        const bool highlighted = lane->isDropHighlighted();
        QDropEvent drop(QPointF(30, 80), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lane, &drop);
        EXPECT_FALSE(lane->isDropHighlighted()) << "the border goes with the drop";
        // True only if the lane accepted the enter, showed its border and accepted the drop. A
        // lane that takes the ticket without showing so counts as a refusal here.
        return enter.isAccepted() && highlighted && drop.isAccepted();
    }

    void openPage(QSize size = {1400, 900}) {
        page = std::make_unique<TicketsPage>(container, TicketsPage::Options{});
        page->resize(size);
        page->show();
        // Ready means that the column view is in force or the page view has been built. Lanes of a
        // board may still be loading at this point, so tests of the column view wait for more.
        ASSERT_TRUE(settle([&] {
            return page->shownViewMode() == TicketViewMode::column ||
                   page->findChild<QWidget*>(QStringLiteral("ticketsPageView"));
        }));
    }

    // The order of the members matters. The world and the container are built from `h`, so it
    // comes first; the views come after the container, so they are destroyed before it.
    ApiHarness h;
    TicketWorld world{h.backend};
    QSet<QString> permissions;
    ProviderContainer container;
    RecordingToasts toasts;
    ProviderSubscription stateSub;
    std::unique_ptr<TicketBoard> board;
    std::unique_ptr<TicketsPage> page;
    // Ids of the tickets opened from the board, in order, filled by the opener set in openBoard.
    QStringList opened;
};

} // namespace

TEST(TicketBoardDropTest, OnlyASupportTicketUnderWayGoesOnlyToOngoingOrCompleted) {
    ViewsHarness s;
    s.world.add({.id = "req", .lane = "ongoing", .kind = "internal"});
    s.world.add({.id = "pend", .lane = "pending"});
    s.world.add({.id = "rej", .lane = "rejected"});
    s.world.add({.id = "todo", .lane = "todo"});
    s.world.add({.id = "done", .lane = "completed"});
    s.openBoard();
    struct Case {
        const char* id;
        QList<Lane> takes;
    };
    const Case cases[] = {
        {"req", {}},
        {"pend", {}},
        {"rej", {}},
        {"todo", {Lane::ongoing, Lane::completed}},
        {"done", {Lane::ongoing}},
    };
    for (const Case& c : cases) {
        QList<Lane> taking;
        // Follows the board's own order of lanes, so the expected lists are in that order as well.
        for (Lane lane : ticketBoardLanes) {
            TicketBoardLaneView* view = s.board->lane(lane);
            QMimeData mime;
            mime.setData(QString::fromLatin1(TicketBoardLaneCards::mimeType), QByteArray(c.id));
            QDragEnterEvent enter(QPoint(30, 80), Qt::MoveAction, &mime, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(view, &enter);
            if (enter.isAccepted()) {
                taking << lane;
            }
            // The border must tell the truth: it shows exactly when the lane would take the
            // ticket.
            EXPECT_EQ(view->isDropHighlighted(), enter.isAccepted()) << c.id;
            QDragLeaveEvent leave;
            // Ends the hover, so that the next ticket tried on this lane starts from a lane
            // without a highlight.
            QApplication::sendEvent(view, &leave);
        }
        EXPECT_EQ(taking, c.takes) << c.id;
    }
    // Dragging starts only on a movable card.
    EXPECT_FALSE(s.board->lane(Lane::ongoing)->cards()->canDrag(0)) << "a request form";
    EXPECT_FALSE(s.board->lane(Lane::pending)->cards()->canDrag(0));
    EXPECT_FALSE(s.board->lane(Lane::rejected)->cards()->canDrag(0));
    EXPECT_TRUE(s.board->lane(Lane::todo)->cards()->canDrag(0));

    // Anything but a ticket of this board is refused: another type, an id no lane lists.
    EXPECT_FALSE(s.dragOnto(Lane::ongoing, "todo", QStringLiteral("text/plain")));
    EXPECT_FALSE(s.dragOnto(Lane::ongoing, "nobody"));
    EXPECT_FALSE(
        s.dragOnto(Lane::ongoing, "todo", QStringLiteral("application/x-velmora-task-id")));
    // Hovering and refused drops must not reach the server at all.
    EXPECT_EQ(s.world.statusWrites(), 0);
}

// Follows one refused move and then one accepted move on the same board. The request is held at
// the server, which makes the time between the drop and the answer long enough to look at.
TEST(TicketBoardDropTest, ADropMovesAtOnceARefusalReturnsItToTheTopWithOneToast) {
    ViewsHarness s;
    s.world.add({.id = "a", .lane = "todo"});
    s.world.add({.id = "b", .lane = "todo"});
    s.world.add({.id = "c", .lane = "todo"});
    // The server will turn down a move of this ticket; the moves of the others go through.
    s.world.refusedMoves << "b";
    s.openBoard();
    ASSERT_EQ(s.ids(Lane::todo), (QStringList{"a", "b", "c"}));

    // Held, so the optimistic move shows before the answer.
    s.world.hold = [](const FakeHttpRequest& request) { return request.method == "POST"; };
    ASSERT_TRUE(s.dragOnto(Lane::ongoing, "b"));
    EXPECT_EQ(s.ids(Lane::ongoing), QStringList{"b"});
    EXPECT_EQ(s.ids(Lane::todo), (QStringList{"a", "c"}));
    // The counts in the headers move along with the card, before the server has answered.
    EXPECT_EQ(s.board->lane(Lane::ongoing)->header()->count(), 1);
    EXPECT_EQ(s.board->lane(Lane::todo)->header()->count(), 2);
    // While it runs nothing else is picked up or dropped.
    EXPECT_FALSE(s.board->lane(Lane::todo)->cards()->canDrag(0));
    // The drop changes the lanes before the request arrives, so wait until it is really held
    // before trying the second drop.
    ASSERT_TRUE(s.settle([&] { return s.world.held() == 1; }));
    // The result of the drop is left aside; what counts is that the ticket stays where it is.
    s.dragOnto(Lane::completed, "a");
    EXPECT_EQ(s.ids(Lane::todo), (QStringList{"a", "c"})) << "the second drop is ignored";

    s.world.release();
    ASSERT_TRUE(s.settle([&] { return s.ids(Lane::todo).contains("b"); }));
    // The card started between a and c but returns in front of them, so the old position is not
    // restored.
    EXPECT_EQ(s.ids(Lane::todo), (QStringList{"b", "a", "c"})) << "back at the top";
    EXPECT_TRUE(s.board->lane(Lane::ongoing)->emptyLane());
    ASSERT_EQ(s.toasts.texts().size(), 1);
    EXPECT_FALSE(s.toasts.texts().first().isEmpty());
    // The error is gone from the state once its toast was shown, so a later rebuild has nothing
    // left to report.
    EXPECT_EQ(s.container.read(ticketBoardMoveProvider).state().error, std::nullopt);
    // One write in total: the drop ignored during the move did not send one afterwards.
    EXPECT_EQ(s.world.statusWrites(), 1);

    // A move the server takes keeps the optimistic card (not the server's copy).
    s.world.hold = nullptr;
    ASSERT_TRUE(s.dragOnto(Lane::completed, "a"));
    // The lanes change at once, so the end of the move has to be read from the provider instead.
    ASSERT_TRUE(
        s.settle([&] { return !s.container.read(ticketBoardMoveProvider).state().isMoving; }));
    EXPECT_EQ(s.ids(Lane::completed), QStringList{"a"});
    EXPECT_EQ(s.board->lane(Lane::completed)->cards()->cardsModel()->ticketAt(0)->title,
              "Ticket a");
    // Still the one toast of the refusal; a move that succeeds says nothing.
    EXPECT_EQ(s.toasts.texts().size(), 1);
}

TEST(TicketBoardLaneViewTest, AShortFirstPageLoadsItsNextWithoutScrollingAndTapsOpenTheTicket) {
    ViewsHarness s;
    // Answers for the ongoing lane only. Returning no value leaves the other lanes to the world's
    // usual reply.
    s.world.listReply = [](const FakeHttpRequest& request) -> std::optional<QJsonObject> {
        if (request.query.queryItemValue("board_status") != "ongoing") {
            return std::nullopt;
        }
        // Two rows a page, three pages: the lane must page on its own.
        const int page = std::max(1, request.query.queryItemValue("page").toInt());
        QJsonArray rows;
        // Page 1 holds ids 0 and 1, page 2 holds 2 and 3, page 3 holds 4 and 5. Ids without
        // overlap make a page loaded twice visible in the count of six.
        for (int i = (page - 1) * 2; i < page * 2; ++i) {
            rows.append(ticketJson({.id = QString::number(i), .lane = "ongoing"}));
        }
        return QJsonObject{
            {"data", rows},
            {"meta",
             QJsonObject{{"current_page", page}, {"last_page", 3}, {"per_page", 2}, {"total", 6}}}};
    };
    s.openBoard();
    // Nobody scrolls here: two cards do not fill a lane of a 700 high board, so the lane has to
    // fetch on by itself.
    ASSERT_TRUE(s.settle([&] { return s.ids(Lane::ongoing).size() == 6; }));
    EXPECT_EQ(s.world.listRequestsWith({"board_status=ongoing", "page=3"}), 1);
    // Paging must stop at last_page although there may be room for more cards.
    EXPECT_EQ(s.world.listRequestsWith({"board_status=ongoing", "page=4"}), 0);
    EXPECT_EQ(s.board->lane(Lane::ongoing)->header()->count(), 6);

    // The cards are list items named by title; pressing one opens the ticket.
    TicketBoardLaneCards* cards = s.board->lane(Lane::ongoing)->cards();
    // Goes through the accessibility interface, which shows that the painted cards can be reached
    // by a screen reader, and pressing through it takes the place of a tap.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(cards);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->childCount(), 0);
    QAccessibleInterface* first = list->child(0);
    EXPECT_EQ(first->role(), QAccessible::ListItem);
    EXPECT_EQ(first->text(QAccessible::Name), "Ticket 0");
    first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(s.opened, QStringList{"0"});
}

TEST(TicketsPageViewTest, TabsFollowTheStateBothWaysAndTheColumnViewShowsFiveLanesWithoutTabs) {
    ViewsHarness s;
    s.world.add({.id = "1", .lane = "todo"});
    s.world.add({.id = "2", .lane = "ongoing"});
    s.openPage();
    EXPECT_EQ(s.page->tabs()->index(), 1) << "the page opens on To Do List";
    EXPECT_EQ(s.world.listRequestsWith({"board_status=todo"}), 1);

    // The tab bar sets the tab; the state moves the bar; neither asks twice.
    s.page->tabs()->setIndex(2);
    ASSERT_TRUE(s.settle([&] { return s.world.listRequestsWith({"board_status=ongoing"}) == 1; }));
    EXPECT_EQ(s.container.read(ticketsNotifierProvider).state().boardTab, Lane::ongoing);
    s.state().selectBoardTab(Lane::completed);
    // Idles instead of waiting for a count, so that a second request for the same tab would have
    // arrived too before the checks below.
    s.idle();
    EXPECT_EQ(s.page->tabs()->index(), 3);
    EXPECT_EQ(s.world.listRequestsWith({"board_status=completed"}), 1);
    EXPECT_EQ(s.world.listRequests().size(), 3);
    s.state().selectBoardTab(Lane::todo);
    // Returning to a tab asks again; the earlier answer is not reused.
    ASSERT_TRUE(s.settle([&] { return s.world.listRequestsWith({"board_status=todo"}) == 2; }));

    s.page->viewModeSegment(TicketViewMode::column)->click();
    ASSERT_TRUE(s.settle([&] { return s.page->board() != nullptr; }));
    EXPECT_FALSE(s.page->tabBar()->isVisible());
    ASSERT_TRUE(s.settle([&] { return s.world.listRequests().size() == 9; }))
        << "one first page per lane, and no list page";
    EXPECT_EQ(s.page->board()->lanes().size(), 5);

    // Lists and table share the page: switching between them sends nothing.
    s.page->viewModeSegment(TicketViewMode::table)->click();
    ASSERT_TRUE(s.settle([&] { return s.page->table() != nullptr; }));
    // Taken after the table is up, so a request caused by the move from columns to table is not
    // blamed on the switch to lists.
    const qsizetype before = s.world.listRequests().size();
    s.page->viewModeSegment(TicketViewMode::lists)->click();
    ASSERT_TRUE(s.settle([&] { return s.page->list() != nullptr; }));
    EXPECT_EQ(s.world.listRequests().size(), before) << "lists and table share the page";
    EXPECT_EQ(s.page->list()->tickets().size(), 1);
}

// 75 tickets at 30 a page leave 75 - 60 = 15 rows for page 3. Its first row is number 61 and shows
// the ticket with index 60, since numbers count from 1 and the ids here from 0.
TEST(TicketsPageViewTest, TheTableOfPage3StartsAt61AndTheBarShowsOnlyPastOnePage) {
    ViewsHarness s;
    for (int i = 0; i < 75; ++i) {
        s.world.add({.id = QString::number(i), .lane = "todo"});
    }
    s.state().selectViewMode(TicketViewMode::table);
    s.openPage();
    ASSERT_NE(s.page->paginationBar(), nullptr);
    s.state().selectPage(3);
    // Waiting for 15 rows also makes sure that page 3 is the one shown, as the pages before it are
    // full.
    ASSERT_TRUE(s.settle([&] { return s.page->table() && s.page->table()->rowCount() == 15; }));
    EXPECT_EQ(s.page->table()->rowTexts(0).value(0), "61");
    EXPECT_EQ(s.page->table()->rowTexts(0).value(1), "TCK-60");
    EXPECT_EQ(s.page->table()->rowTexts(0).value(4), "Support Ticket");
    EXPECT_EQ(s.page->table()->rowTexts(0).value(7), "—") << "no client";
    EXPECT_EQ(s.page->table()->rowTexts(0).size(), TicketsTable::kColumns);

    // Pages of the bar: none for a single page, nor for a page count of 0 or a negative total.
    struct Case {
        const char* name;
        int lastPage;
        int total;
        bool bar;
    };
    // The number of pages decides. One page needs no bar even with 12 tickets, and a page count of
    // 0 or a negative total must not bring one up either.
    const Case cases[] = {{"one page", 1, 12, false},
                          {"no page", 0, 0, false},
                          {"negative total", 0, -4, false},
                          {"two pages", 2, 40, true}};
    for (const Case& c : cases) {
        s.world.listReply = [c](const FakeHttpRequest&) -> std::optional<QJsonObject> {
            QJsonArray rows;
            rows.append(ticketJson({.id = "x", .lane = "todo"}));
            return QJsonObject{{"data", rows},
                               {"meta", QJsonObject{{"current_page", 1},
                                                    {"last_page", c.lastPage},
                                                    {"per_page", 30},
                                                    {"total", c.total}}}};
        };
        // The query itself does not change between the cases. Raising the revision is what makes
        // the open page fetch its list again and meet the new meta block.
        s.container.read(workRequestsRevisionProvider).bump();
        ASSERT_TRUE(s.settle([&] { return s.page->table() && s.page->table()->rowCount() == 1; }))
            << c.name;
        EXPECT_EQ(s.page->paginationBar() != nullptr, c.bar) << c.name;
    }
}

TEST(TicketsPageViewTest, CreateFollowsThePermissionSetWhileThePageIsOpen) {
    ViewsHarness s;
    s.openPage();
    EXPECT_EQ(s.page->createButton(), nullptr);
    s.setPermissions({QStringLiteral("create_work_request")});
    s.idle();
    ASSERT_NE(s.page->createButton(), nullptr);
    // Replaces the whole set, so the right to create is taken away. The right to view alone does
    // not bring the button.
    s.setPermissions({QStringLiteral("view_work_request")});
    s.idle();
    EXPECT_EQ(s.page->createButton(), nullptr);
}

// Reads the colour from the painted pixels, so it covers what the style sheet and palette make of
// the label and not just the colour that was asked for.
TEST(TicketsPageViewTest, CreateAndFilterLabelsDrawInTheirInkInEitherTheme) {
    // As the program runs: the theme's palette and style sheet on the application.
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        // Set before the harness and the page exist, so the widgets are built under the theme
        // being checked.
        ThemeController::instance().setThemeMode(mode);
        SCOPED_TRACE(mode == AppThemeMode::dark ? "dark" : "light");
        ViewsHarness s;
        // Assigned directly, without an invalidation, because no view has read the permissions
        // yet.
        s.permissions = {QStringLiteral("create_work_request")};
        s.openPage();
        const AppThemeData& theme = ThemeController::themeOf(s.page.get());
        // The filter label has a different ink in each theme, while the create label is white in
        // both.
        const QColor filterInk =
            theme.colorScheme.isDark() ? theme.colorScheme.onSurface : theme.colors.brandText;
        struct Case {
            CommonButton* button;
            QColor ink;
        };
        auto* create = qobject_cast<CommonButton*>(s.page->createButton());
        ASSERT_NE(create, nullptr);
        for (const Case& c :
             {Case{create, QColor(Qt::white)}, Case{s.page->filterButton(), filterInk}}) {
            auto* label = c.button->child()->findChild<QLabel*>();
            ASSERT_NE(label, nullptr);
            const QColor fill = c.button->effectiveBackground();
            const QImage shot = c.button->grab().toImage();
            // The label's area is in logical pixels and the image in device pixels, so the
            // coordinates below are multiplied by this ratio.
            const qreal scale = shot.devicePixelRatio();
            const QRect area(label->mapTo(c.button, QPoint(0, 0)), label->size());
            // The pixel standing out most from the fill is the colour the label draws with.
            QColor drawn = fill;
            // Starts below the smallest possible distance, so the first pixel is always taken and
            // `drawn` comes from the image.
            int farthest = -1;
            // QRect::bottom() is the last row inside the rectangle, hence the + 1. At a scale of
            // 2, a label with top 10 and height 16 has bottom 25 and is scanned from row 20 up to
            // 51.
            for (int y = int(area.top() * scale); y < int((area.bottom() + 1) * scale); ++y) {
                for (int x = int(area.left() * scale); x < int((area.right() + 1) * scale); ++x) {
                    const QColor px = shot.pixelColor(x, y);
                    // The sum of the differences of the three channels, from 0 for equal colours
                    // to 765 between black and white.
                    const int d = std::abs(px.red() - fill.red()) +
                                  std::abs(px.green() - fill.green()) +
                                  std::abs(px.blue() - fill.blue());
                    if (d > farthest) {
                        farthest = d;
                        drawn = px;
                    }
                }
            }
            const int off = std::abs(drawn.red() - c.ink.red()) +
                            std::abs(drawn.green() - c.ink.green()) +
                            std::abs(drawn.blue() - c.ink.blue());
            // The same distance as in the scan, now from the expected ink. The margin of 60 out of
            // 765 allows for smoothed glyph edges, where even the strongest pixel may be slightly
            // mixed with the fill.
            EXPECT_LE(off, 60) << label->text().toStdString() << ": " << drawn.name().toStdString()
                               << " for " << c.ink.name().toStdString();
        }
    }
    // The controller is shared by the whole process, so the light theme is put back for the tests
    // that follow.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
}

TEST(TicketsPageViewTest, APhoneSizePageForcesListsAndKeeps88FreeUnderTwelveTickets) {
    ViewsHarness s;
    for (int i = 0; i < 12; ++i) {
        s.world.add({.id = QString::number(i), .lane = "todo"});
    }
    // Column mode is asked for on purpose, so that the switch to lists can only come from the size
    // of the page.
    s.state().selectViewMode(TicketViewMode::column);
    s.openPage(QSize(390, 800));
    // The narrow page does not just draw lists, it changes the view mode in the state, and that is
    // what is waited for.
    ASSERT_TRUE(s.settle([&] {
        return s.container.read(ticketsNotifierProvider).state().viewMode ==
                   TicketViewMode::lists &&
               s.page->list() != nullptr;
    }));
    EXPECT_EQ(s.page->shownViewMode(), TicketViewMode::lists);
    EXPECT_EQ(s.page->paginationBar(), nullptr);
    EXPECT_EQ(s.page->createButton(), nullptr) << "phone size: the floating button's";
    TicketListView* list = s.page->list();
    EXPECT_TRUE(list->isCompact());
    // Room kept free below the last row, so that a button floating over the list does not cover
    // the last ticket for good.
    EXPECT_EQ(list->bottomRoom(), 88);
    EXPECT_EQ(list->tickets().size(), 12);
    // The compact row has no status chip.
    EXPECT_EQ(list->layoutAt(0).statusChip, -1);
}

// Position, department and client appear in this order, each with its own icon. A text made of
// spaces counts as missing, so no icon is left standing without words.
TEST(TicketListRowTest, TheMetaLineLeavesOutWhatIsMissingOrEmpty) {
    struct Case {
        const char* name;
        std::optional<QString> position;
        std::optional<QString> department;
        std::optional<QString> client;
        QStringList icons;
    };
    const Case cases[] = {
        {"none", std::nullopt, std::nullopt, std::nullopt, {}},
        {"empty texts", QString(), QStringLiteral("  "), QString(), {}},
        {"all",
         QStringLiteral("Clerk"),
         QStringLiteral("IT"),
         QStringLiteral("Golden Land"),
         {"assets/svgs/briefcase_person_icon.svg", "assets/svgs/nav/loft_building_icon.svg",
          "assets/svgs/briefcase_icon.svg"}},
        {"client only",
         std::nullopt,
         std::nullopt,
         QStringLiteral("Golden Land"),
         {"assets/svgs/briefcase_icon.svg"}},
    };
    for (const Case& c : cases) {
        WorkRequest ticket;
        ticket.requesterPosition = c.position;
        ticket.departmentName = c.department;
        ticket.clientName = c.client;
        QStringList icons;
        for (const auto& [icon, text] : TicketListRow::metaItems(ticket)) {
            icons << icon;
        }
        EXPECT_EQ(icons, c.icons) << c.name;
    }
}

namespace {

// A click on the box's tappable part.
void pressBox(CommonCheckBox* box) {
    // The click goes to the ink well inside the box, at the centre in the well's own coordinates,
    // since that is the part that reacts to the mouse.
    auto* well = box->findChild<CommonInkWell*>();
    ASSERT_NE(well, nullptr);
    QTest::mouseClick(well, Qt::LeftButton, {}, well->rect().center());
}

} // namespace

// Reset depends on whether the draft holds anything, Search on whether the draft differs from the
// filters in force. The two part company after a search: the draft then equals the filters, so
// Search goes off while Reset stays on.
TEST(TicketFilterSheetTest, ResetAndSearchFollowTheDraftAndOnlySearchApplies) {
    ViewsHarness s;
    s.world.add({.id = "1", .lane = "todo", .kind = "support"});
    s.world.add({.id = "2", .lane = "todo", .kind = "internal"});
    s.openPage();
    const qsizetype before = s.world.listRequests().size();
    // Kept to compare the pointer later: the same widget still being there shows that the page was
    // not rebuilt.
    TicketListView* shownList = s.page->list();
    ASSERT_NE(shownList, nullptr);
    // Begun before the sheet is built, so the sheet finds a fresh draft to show.
    s.state().beginFilterEdit();
    TicketFilterSheet sheet(s.container);
    sheet.show();
    EXPECT_FALSE(sheet.resetButton()->hasAction()) << "nothing drafted";
    EXPECT_FALSE(sheet.searchButton()->hasAction()) << "nothing changed";

    // Edits go to the draft only: a tick and its undoing leave nothing to search.
    struct Step {
        const char* name;
        std::function<void()> edit;
        bool reset;
        bool search;
    };
    // The steps build on each other. Unticking leads back to an empty draft, spaces alone do not
    // count as a title, and the last tick joins a title that is already drafted.
    const Step steps[] = {
        {"tick External", [&] { pressBox(sheet.externalBox()); }, true, true},
        {"untick External", [&] { pressBox(sheet.externalBox()); }, false, false},
        {"type spaces", [&] { QTest::keyClicks(sheet.titleField()->lineEdit(), "   "); }, false,
         false},
        {"type a title", [&] { QTest::keyClicks(sheet.titleField()->lineEdit(), "Ticket"); }, true,
         true},
        {"tick External", [&] { pressBox(sheet.externalBox()); }, true, true},
    };
    for (const Step& step : steps) {
        step.edit();
        s.idle();
        EXPECT_EQ(sheet.resetButton()->hasAction(), step.reset) << step.name;
        EXPECT_EQ(sheet.searchButton()->hasAction(), step.search) << step.name;
    }
    EXPECT_EQ(s.world.listRequests().size(), before) << "draft edits send nothing";
    EXPECT_EQ(s.page->list(), shownList) << "nor rebuild the page";

    sheet.searchButton()->click();
    // Ticking External reaches the server as kind=support.
    ASSERT_TRUE(s.settle([&] { return s.world.listRequestsWith({"kind=support"}) == 1; }));
    EXPECT_EQ(s.world.listRequests().size(), before + 1) << "one request for the apply";
    EXPECT_FALSE(sheet.searchButton()->hasAction()) << "the draft is in force";
    ASSERT_TRUE(sheet.resetButton()->hasAction());

    // Reset takes effect at once, empties the title field and leaves the sheet open.
    sheet.resetButton()->click();
    // Two requests since the sheet was opened: one for Search and one for Reset, which does not
    // wait for Search to be pressed.
    ASSERT_TRUE(s.settle([&] { return s.world.listRequests().size() == before + 2; }));
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(sheet.titleField()->text().isEmpty());
    EXPECT_FALSE(sheet.externalBox()->value());
    EXPECT_TRUE(s.container.read(ticketsNotifierProvider).state().filters.isEmpty());
}

// The draft holds the requester's id while the field shows the name that belongs to it. An id
// without a matching choice leaves the field empty but must not be dropped from the draft.
TEST(TicketFilterSheetTest, ARequesterNoLongerAmongTheChoicesStaysInTheDraftBehindTheHint) {
    ViewsHarness s;
    s.world.add({.id = "1", .lane = "todo", .requesterId = "u7", .requesterName = "Zed"});
    s.world.add({.id = "2", .lane = "todo", .requesterId = "u8", .requesterName = "adam"});
    s.openPage();
    s.state().beginFilterEdit();
    s.state().setDraftCreatorId(QStringLiteral("u7"));
    TicketFilterSheet sheet(s.container);
    EXPECT_EQ(sheet.creatorField()->value(), "Zed");
    // Changed while the sheet is open, so this also shows that the field follows the draft and is
    // not just filled once.
    s.state().setDraftCreatorId(QStringLiteral("gone"));
    s.idle();
    EXPECT_TRUE(sheet.creatorField()->value().isEmpty()) << "the hint shows";
    EXPECT_EQ(s.container.read(ticketsNotifierProvider).state().draft.creatorId, "gone");
}

TEST(TicketBoardLaneViewTest, OneLaneFailingShowsItsErrorAndItsRetryReloadsOnlyThatLane) {
    ViewsHarness s;
    s.world.add({.id = "1", .lane = "todo"});
    s.world.add({.id = "2", .lane = "ongoing"});
    s.world.failList = [](const FakeHttpRequest& request) {
        return request.query.queryItemValue("board_status") == "ongoing";
    };
    // Must be false here: the ongoing lane ends in an error, and waiting for data in each lane
    // would never succeed.
    s.openBoard(false);
    TicketBoardLaneView* ongoing = s.board->lane(Lane::ongoing);
    EXPECT_EQ(ongoing->body()->shown(), AsyncValueWidget::Shown::error);
    // No value rather than 0, since a zero would claim that the lane is known to be empty.
    EXPECT_EQ(ongoing->header()->count(), std::nullopt) << "no total without data";
    EXPECT_EQ(s.ids(Lane::todo), QStringList{"1"}) << "the other lanes show";
    auto* error = qobject_cast<ListErrorView*>(ongoing->body()->content());
    ASSERT_NE(error, nullptr);
    const qsizetype before = s.world.listRequests().size();

    // Lifted before the retry, so the second request for the lane is answered normally.
    s.world.failList = nullptr;
    error->retryButton()->click();
    ASSERT_TRUE(s.settle([&] { return s.ids(Lane::ongoing) == QStringList{"2"}; }));
    EXPECT_EQ(s.world.listRequests().size(), before + 1) << "only the failed lane asks again";
    EXPECT_EQ(ongoing->header()->count(), 1);
}

// Lays out cards and rows without a widget or a server, at a fixed width and a fixed time. A
// client name is trimmed before use: " Golden Land " shows as "Golden Land", and three spaces fall
// back to the template's name and icon.
TEST(TicketCardLayoutTest, EmptyTextsStillLayOutAndABlankClientShowsTheTemplate) {
    const AppThemeData& theme = AppTheme::lightTheme();
    const AppLocalizations& texts = AppLocalizations::orEnglish(nullptr);
    const QDateTime now(QDate(2026, 12, 20), QTime(9, 0));
    struct Case {
        const char* name;
        QString code;
        QString title;
        std::optional<QString> client;
        QString meta;
        QString icon;
    };
    const Case cases[] = {
        {"empty code and title", QString(), QString(), std::nullopt, "Support",
         "assets/svgs/ticket_icon.svg"},
        {"blank client", "TCK-1", "Printer", QStringLiteral("   "), "Support",
         "assets/svgs/ticket_icon.svg"},
        {"client", "TCK-1", "Printer", QStringLiteral(" Golden Land "), "Golden Land",
         "assets/svgs/briefcase_icon.svg"},
    };
    for (const Case& c : cases) {
        WorkRequest ticket;
        ticket.trackingCode = c.code;
        ticket.title = c.title;
        ticket.clientName = c.client;
        ticket.templateName = QStringLiteral("Support");
        EXPECT_EQ(TicketBoardCard::metaText(ticket), c.meta) << c.name;
        EXPECT_EQ(TicketBoardCard::metaIcon(ticket), c.icon) << c.name;
        const TicketBoardCard::Style style = TicketBoardCard::styleFor(theme);
        const auto card = TicketBoardCard::lay(ticket, 236, style, theme, texts, now);
        // The height worked out in advance must equal the height after layout at the same width,
        // 236 here. Were they to differ, cards would overlap or leave gaps in the lane.
        EXPECT_EQ(card->height, TicketBoardCard::heightFor(
                                    ticket, TicketBoardCard::titleAdvance(ticket, style), 236))
            << c.name << ": the list placed it at the height it lays out at";
        // More than the padding above and below together, so there is content between them even
        // with an empty code and title.
        EXPECT_GT(card->height, 2 * TicketBoardCard::kPadding) << c.name;
        const auto row = TicketListRow::lay(ticket, 900, false, TicketListRow::styleFor(theme),
                                            theme, texts, now);
        EXPECT_GT(row->height, 2 * TicketListRow::kPadding) << c.name;
        // The wide row keeps its three chips whatever texts are missing; in the compact row the
        // status chip is left out.
        EXPECT_EQ(row->chips.size(), 3) << c.name << ": reference, priority, status";
    }
}

TEST(TicketsMobilePageTest, MyTicketsWithTheFilterActionAndAFloatingCreateForThoseWhoRaiseTickets) {
    ViewsHarness s;
    s.world.add({.id = "1", .lane = "todo"});
    // Has no parent widget, so the pointer alone owns the page. Declared after the harness, it is
    // destroyed before the container it reads from.
    auto phone = std::make_unique<TicketsMobilePage>(s.container, nullptr);
    phone->resize(390, 800);
    phone->show();
    ASSERT_TRUE(s.settle([&] { return phone->page()->list() != nullptr; }));
    EXPECT_EQ(phone->appBar()->title(), "My Tickets");
    EXPECT_EQ(phone->filterAction()->toolTip(), "Filter");
    // The permission set is empty at the start, so there is no button yet.
    EXPECT_EQ(phone->createButton(), nullptr);
    // Granted while the page is open: the button has to appear without the page being opened
    // again.
    s.setPermissions({QStringLiteral("create_work_request")});
    s.idle();
    ASSERT_NE(phone->createButton(), nullptr);
    EXPECT_EQ(phone->createButton()->toolTip(), "Create");
    // The page inside follows the phone's width and uses the compact rows.
    EXPECT_TRUE(phone->page()->list()->isCompact());
}
