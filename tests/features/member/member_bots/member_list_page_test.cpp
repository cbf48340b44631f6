/*
 * Runs the member list page against a fake backend that builds its pages on request, both as a
 * table on wide windows and as cards on narrow ones. The tests follow a change of page, tab,
 * search or window width through to the query, the rows shown and the number of requests sent.
 * Typed searches take effect only after the test moves the clock past the pause. To show that a
 * request is not sent, a test notes the count, lets events run for a while and compares.
 */
#include "bot_fixture.h"
#include "unreadable_replies.h"

#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/tables/hoverable_table_icon.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/views/list_error_view.h"
#include "common_widget/views/no_data_widget.h"
#include "features/member/presentation/pages/member_list_desktop_page.h"
#include "features/member/presentation/providers/company_members_providers.h"
#include "features/member/presentation/providers/member_filter_providers.h"
#include "features/member/presentation/widgets/member_list_card.h"
#include "features/member/presentation/widgets/member_row_actions.h"
#include "features/member/presentation/widgets/member_status_pill.h"
#include "features/role_permission/presentation/offered/position_typeahead.h"

#include "framework/navigation/page_route.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sets up a backend whose replies depend on the query and on the fields below, so a test can turn
// failures on and off while the page is open.
class MemberListPageTest : public BotTest {
protected:
    void SetUp() override {
        BotTest::SetUp();
        // 61 active members and two pending, served 30 a page.
        h.backend.on("GET", "/company/member-list", [this](const FakeHttpRequest& request) {
            const QString status = request.query.queryItemValue("status");
            const int page = request.query.queryItemValue("page").toInt();
            // A failing page takes precedence over an unreadable reply, and both come before the
            // normal rows.
            if (failingPage == page) {
                return FakeHttpReply::json(422, QJsonObject{{"message", "members_unavailable"}});
            }
            if (unreadable) {
                return *unreadable;
            }
            const int total = status == "pending" ? 2 : 61;
            QJsonArray rows;
            // Page 3 of 61 runs from index 60 to 60 and gives the single row "active-61". A page
            // past the end gives no rows.
            for (int i = (page - 1) * 30; i < std::min(total, page * 30); ++i) {
                QJsonObject row =
                    memberRow(QString("%1-%2").arg(status).arg(i + 1),
                              QString("Member %1").arg(i + 1), status == "active", status);
                if (!emailDomain.isEmpty()) {
                    row.insert("email",
                               QString("member%1.operations@%2").arg(i + 1).arg(emailDomain));
                }
                rows.append(row);
            }
            // Rounds up: (61 + 29) / 30 is 3 pages, and (2 + 29) / 30 is 1.
            const int last = (total + 29) / 30;
            return FakeHttpReply::json(200, QJsonObject{{"data", rows},
                                                        {"meta", QJsonObject{{"current_page", page},
                                                                             {"last_page", last},
                                                                             {"per_page", 30},
                                                                             {"total", total}}}});
        });
        h.backend.onJson(
            "GET", "/company/member-summary", 200,
            QJsonObject{
                {"data",
                 QJsonObject{{"total", 66}, {"active", 61}, {"banned", 3}, {"pending", 2}}}});
        h.backend.onJson("GET", "/bots", 200, QJsonObject{{"data", QJsonArray{}}});
    }
    // Points page at the newly opened page. After a pop it must not be used until the next open().
    MemberListDesktopPage* open() {
        page = new MemberListDesktopPage(*container);
        navigator->push(new PageRoute(page));
        waitForShown<MemberListDesktopPage>();
        return page;
    }
    int memberListRequests() const { return requestCount("/company/member-list"); }

    // Pages count from 1, so 0 means that none fails.
    int failingPage = 0;
    // Set: every page is answered with this.
    std::optional<FakeHttpReply> unreadable;
    // Set: every member's e-mail is long, under this domain.
    QString emailDomain;
    MemberListDesktopPage* page = nullptr;
};

TEST_F(MemberListPageTest, ItOpensOnActiveMembersAndNumbersRowsAcrossPages) {
    open();
    EXPECT_EQ(page->tabs()->index(), 0);
    EXPECT_TRUE(page->searchField()->text().isEmpty());
    EXPECT_TRUE(page->positionField()->controller()->text().isEmpty());
    EXPECT_FALSE(page->resetButton()->isVisible());
    EXPECT_EQ(page->tablePage(), 1);
    ASSERT_TRUE(until([&] { return page->table() != nullptr; }));
    EXPECT_EQ(page->table()->rowNumber(0), 1);
    ASSERT_TRUE(page->paginationBar()->isVisible());
    ASSERT_TRUE(until([&] { return page->statsRow()->isVisible(); }));

    // Skips page 2. The first row of page 3 has number 2 * 30 + 1 = 61, since numbers run on
    // across pages.
    page->goToPage(3);
    ASSERT_TRUE(until([&] {
        return page->table() && page->table()->view() && page->tableQuery().page == 3 &&
               page->table()->rowNumber(0) == 61;
    }));
    // One request for page 1 and one for page 3; the page in between is never fetched.
    EXPECT_EQ(requestCount("/company/member-list"), 2);
    // A page seen before shows again without a request.
    page->goToPage(1);
    ASSERT_TRUE(until([&] { return page->table() && page->table()->rowNumber(0) == 1; }));
    EXPECT_EQ(requestCount("/company/member-list"), 2);
}

TEST_F(MemberListPageTest, LongEmailsShowWholeWhileTheOtherColumnsHaveRoom) {
    // Set before the page opens, because the rows are built when the request arrives.
    emailDomain = QStringLiteral("shwepyi-trading-and-logistics.example.com");
    // Both widths show the table; the cards appear at 900 in other tests.
    for (const int width : {1280, 1100}) {
        navigator->resize(width, 800);
        open();
        ASSERT_TRUE(until([&] { return page->table() && page->table()->view(); }));
        QCoreApplication::processEvents();
        PaintedTableView* view = page->table()->view();
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            for (int column = 0; column < view->model()->columnCount(); ++column) {
                const int need = view->naturalWidth(row, column);
                // A negative width would pass the comparison below without a measurement, so it
                // has to stop the test first.
                ASSERT_GE(need, 0) << "row " << row << " column " << column << " is unmeasured";
                EXPECT_LE(need, view->columnWidth(column))
                    << width << ": row " << row << " column " << column;
            }
        }
        // The page is closed before the window gets its next width, so each round lays out a new
        // one.
        navigator->pop();
        QCoreApplication::processEvents();
    }
}

// Counts the times a widget is hidden.
class HideCounter : public QObject {
public:
    // The watched widget becomes the parent, so the counter is deleted along with it.
    explicit HideCounter(QWidget* watched) : QObject(watched) { watched->installEventFilter(this); }
    int hides = 0;

protected:
    // Returning false lets the event go on to the widget, so counting doesn't change how it
    // behaves.
    bool eventFilter(QObject*, QEvent* event) override {
        hides += event->type() == QEvent::Hide ? 1 : 0;
        return false;
    }
};

// Once pages have been fetched, moving between them must neither hide the bar nor need a wait. A
// tab with a single page shows no bar.
TEST_F(MemberListPageTest, ThePaginationBarStaysUpBetweenFetchedPagesAndGoesForASinglePage) {
    open();
    ASSERT_TRUE(until([&] { return page->table() && page->paginationBar()->isVisible(); }));
    // Fetches page 2 up front, so that the loop below moves only between pages already held and
    // can check the rows straight after goToPage.
    page->goToPage(2);
    ASSERT_TRUE(until([&] { return page->table() && page->table()->rowNumber(0) == 31; }));
    ASSERT_TRUE(page->paginationBar()->isVisible());

    // Counts hide events because a bar that is hidden and shown again within one goToPage would
    // still pass the isVisible checks.
    auto* counter = new HideCounter(page->paginationBar());
    for (const int number : {1, 2, 1}) {
        page->goToPage(number);
        ASSERT_TRUE(page->table());
        EXPECT_EQ(page->table()->rowNumber(0), (number - 1) * 30 + 1);
        EXPECT_TRUE(page->paginationBar()->isVisible());
        EXPECT_EQ(page->paginationBar()->currentPage(), number);
    }
    EXPECT_EQ(counter->hides, 0);

    // Two pending invitations fit one page: no bar.
    page->tabs()->setIndex(1);
    // Waits for the pending list to finish loading, since the bar can only be judged once the
    // number of pages is known.
    ASSERT_TRUE(until([&] {
        return page->table() && page->tableQuery().status == QString("pending") &&
               !container->read(companyMembersProvider(page->tableQuery())).state().isLoading();
    }));
    EXPECT_FALSE(page->paginationBar()->isVisible());
}

// The first half types and deletes within the pause, the second half searches for real and then
// switches tabs.
TEST_F(MemberListPageTest, SearchWaitsForAPauseAndATabChangeKeepsTheFilters) {
    open();
    ASSERT_TRUE(until([&] { return page->table() != nullptr; }));
    const int before = memberListRequests();
    QTest::keyClicks(page->searchField()->lineEdit(), "ab");
    // 300 ms is shorter than the pause, so "ab" never takes effect. By the time the pause is over
    // the field is empty again, which equals the current search, and no request follows.
    h.time.advance(300);
    QTest::keyClick(page->searchField()->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(page->searchField()->lineEdit(), Qt::Key_Backspace);
    h.time.advance(MemberListDesktopPage::kSearchDebounceMs);
    // There is no condition to wait for when nothing should happen, so events run for a fixed
    // number of rounds before the count is compared.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_EQ(memberListRequests(), before);
    EXPECT_EQ(container->read(memberSearchQueryProvider).state(), QString());

    // The leading blank is kept in the query and also in the request.
    QTest::keyClicks(page->searchField()->lineEdit(), " Mem");
    h.time.advance(MemberListDesktopPage::kSearchDebounceMs);
    EXPECT_EQ(page->tableQuery().search, QString(" Mem"));
    EXPECT_TRUE(page->resetButton()->isVisible());
    // Page 3 is chosen first to show that the tab change goes back to page 1 while the search
    // stays.
    page->goToPage(3);
    page->tabs()->setIndex(1);
    EXPECT_EQ(page->tablePage(), 1);
    EXPECT_EQ(page->tableQuery().status, QString("pending"));
    EXPECT_EQ(page->tableQuery().search, QString(" Mem"));
    // The search and the page change may send requests of their own, so this waits until the
    // latest one is for the pending tab.
    ASSERT_TRUE(until([&] {
        const auto requests = h.backend.requestsTo("/company/member-list", "GET");
        return !requests.isEmpty() && requests.last().query.queryItemValue("status") == "pending";
    }));
    const FakeHttpRequest last = h.backend.requestsTo("/company/member-list", "GET").last();
    EXPECT_EQ(last.query.queryItemValue("search"), " Mem");
    EXPECT_EQ(last.query.queryItemValue("page"), "1");
}

TEST_F(MemberListPageTest, ResetReadsTheFirstUnfilteredPageOnce) {
    open();
    ASSERT_TRUE(until([&] { return page->table() != nullptr; }));
    QTest::keyClicks(page->searchField()->lineEdit(), "Mem");
    h.time.advance(MemberListDesktopPage::kSearchDebounceMs);
    // Sets a search and a later page, so that the reset has two things to undo at the same time.
    page->goToPage(3);
    ASSERT_TRUE(until([&] {
        const auto requests = h.backend.requestsTo("/company/member-list", "GET");
        return !requests.isEmpty() && requests.last().query.queryItemValue("page") == "3";
    }));
    ASSERT_TRUE(until([&] { return page->table() && page->table()->rowNumber(0) == 61; }));
    ASSERT_TRUE(page->resetButton()->isVisible());
    // Taken after page 3 is on screen, so a request still under way can't be counted as one made
    // by the reset.
    const int before = memberListRequests();

    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    ASSERT_TRUE(until([&] { return page->table() && page->table()->rowNumber(0) == 1; }));
    // The first page was already read on opening, yet the reset asks for it again. Its rows may be
    // shown before that request arrives, hence the separate wait.
    ASSERT_TRUE(until([&] { return memberListRequests() > before; }));
    ASSERT_TRUE(until([&] {
        return !container->read(companyMembersProvider(page->tableQuery())).state().isLoading();
    }));
    // Lets a second request show up, if there is one, before the count is fixed at one.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Neither the old filters nor an in-between mix of them are asked for.
    const auto requests = h.backend.requestsTo("/company/member-list", "GET");
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.last().query.queryItemValue("page"), "1");
    EXPECT_FALSE(requests.last().query.hasQueryItem("search"));
    EXPECT_FALSE(page->resetButton()->isVisible());
    EXPECT_EQ(page->tableQuery().search, std::nullopt);
}

TEST_F(MemberListPageTest, AFailedLaterCardPageToastsOnceAndWaitsForRetry) {
    // At this width the page shows cards, which load further pages on scrolling to the end instead
    // of through a pagination bar.
    navigator->resize(900, 800);
    open();
    ASSERT_TRUE(until([&] { return page->cardCount() == 30; }));
    // Set once the first 30 cards are loaded, so only the next page fails.
    failingPage = 2;
    QScrollBar* bar = page->cardScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(until([&] { return page->retryButton() != nullptr; }));
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"members unavailable"});
    const int afterFailure = memberListRequests();
    bar = page->cardScrollBar();
    // Leaving the end and coming back would normally load more. After a failure it must send
    // nothing until Retry is pressed.
    bar->setValue(0);
    bar->setValue(bar->maximum());
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_EQ(memberListRequests(), afterFailure);
    failingPage = 0;
    QTest::mouseClick(static_cast<QPushButton*>(page->retryButton()), Qt::LeftButton);
    // Retry asks for page 2 again: 30 cards plus 30 more. cardCount() counts the loaded members,
    // while cards() holds just the widgets built for them.
    ASSERT_TRUE(until([&] { return page->cardCount() == 60; }));
    // Only the cards on screen (and a small margin) are built.
    EXPECT_FALSE(page->cards().isEmpty());
    EXPECT_LT(page->cards().size(), 20);
    EXPECT_EQ(
        h.backend.requestsTo("/company/member-list", "GET").last().query.queryItemValue("page"),
        "2");
    // The retry adds no toast of its own, so the one from the failure is still the only one.
    EXPECT_EQ(toasts.texts(ToastKind::error).size(), 1);
}

TEST_F(MemberListPageTest, AnUnreadableFirstPageIsAnErrorWithRetryOnTableAndCards) {
    for (const UnreadableReply& bad : unreadableListReplies()) {
        for (const int width : {1280, 900}) {
            SCOPED_TRACE(std::string(bad.name) + " at " + std::to_string(width));
            unreadable = bad.reply;
            // Drops lists held from the round before. Otherwise the page could show those rows and
            // never meet the unreadable reply.
            invalidateCompanyMemberLists(*container);
            navigator->resize(width, 800);
            open();
            ListErrorView* error = nullptr;
            // The assignment inside the condition keeps the widget that was found for the checks
            // below.
            ASSERT_TRUE(until([&] { return (error = page->findChild<ListErrorView*>()); }));
            EXPECT_EQ(page->findChild<NoDataWidget*>(), nullptr) << "never \"No members found\"";
            ASSERT_NE(error->retryButton(), nullptr);

            // Normal replies must be back before the click, because Retry sends its request with
            // whatever is set then.
            unreadable.reset();
            // The error view may be deleted once rows arrive. QPointer then turns null, so the
            // later check doesn't touch a deleted widget.
            const QPointer<ListErrorView> shown = error;
            QTest::mouseClick(error->retryButton(), Qt::LeftButton);
            ASSERT_TRUE(until([&] {
                return width >= 1280 ? page->table() != nullptr : page->cardCount() == 30;
            }));
            EXPECT_TRUE(!shown || !shown->isVisible()) << "the error goes with the rows";
            navigator->pop();
            QCoreApplication::processEvents();
        }
    }
}

// Scrolling fills the same card widgets with other members. The test proves that a refilled card
// shows the new member's data and that its actions go to that member, not to the earlier one.
TEST_F(MemberListPageTest, ARecycledCardShowsItsNewMemberAndActsOnIt) {
    h.backend.onJson("POST", "/company/block-member/{id}", 200, QJsonObject{});
    navigator->resize(900, 800);
    open();
    ASSERT_TRUE(until([&] { return page->cardCount() == 30 && !page->cards().isEmpty(); }));
    // Remembers which names were on the first cards. They serve twice: none may be on screen after
    // scrolling, and none may be blocked at the end.
    QHash<QWidget*, QString> firstShown;
    QList<QPointer<QWidget>> firstCards;
    for (QWidget* card : page->cards()) {
        firstShown.insert(card, qobject_cast<MemberListCard*>(card)->nameText());
        firstCards.append(card);
    }
    // Far enough down that none of the first cards is on screen, short of the load-more edge.
    QScrollBar* bar = page->cardScrollBar();
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();

    MemberListCard* recycled = nullptr;
    for (QWidget* card : page->cards()) {
        auto* shown = qobject_cast<MemberListCard*>(card);
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(firstShown.values().contains(shown->nameText()))
            << shown->nameText().toStdString();
        // The same widget, never deleted (not a new one at a freed address).
        if (firstCards.contains(card)) {
            recycled = shown;
        }
    }
    // The cards on screen now are the first ones refilled, not new ones.
    ASSERT_NE(recycled, nullptr);
    const QString name = recycled->nameText();
    // Takes the number out of the name: "Member 17" gives "active-17", the id the backend built
    // for that row.
    const QString id = QString("active-%1").arg(name.section(' ', 1).toInt());
    EXPECT_EQ(recycled->emailText(), id + "@example.com");
    EXPECT_EQ(recycled->statusPill()->text(), "Active");

    auto* row = qobject_cast<MemberActionRow*>(recycled->actions());
    ASSERT_NE(row, nullptr);
    QStringList tooltips;
    for (HoverableTableIcon* button : row->buttons()) {
        tooltips << button->action().tooltip;
    }
    EXPECT_EQ(tooltips, (QStringList{"Add AI Behaviors", "Edit Profile", "Removed"}));
    // The last button is the one with the tooltip "Removed", as the order checked above shows.
    QTest::mouseClick(row->buttons().last(), Qt::LeftButton);
    auto* confirm = waitForShown<CommonConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->messageLabel()->text(), "Are you sure you want to remove " + name + "?");
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    // The id in the path is the proof that the action belongs to the member shown now.
    ASSERT_TRUE(until([&] { return requestCount("/company/block-member/" + id) == 1; }));
    // Nothing reached the members the card showed before.
    for (const QString& before : firstShown) {
        // Looping over a QHash gives its values, here the earlier names, and "Member 3" leads to
        // the id "active-3".
        EXPECT_EQ(requestCount("/company/block-member/active-" + before.section(' ', 1)), 0);
    }
}

// The search is kept in a provider outside the page, so a new page starts clean only if that state
// goes away with the old one.
TEST_F(MemberListPageTest, ReopeningThePageStartsWithoutFilters) {
    open();
    QTest::keyClicks(page->searchField()->lineEdit(), "zz");
    h.time.advance(MemberListDesktopPage::kSearchDebounceMs);
    EXPECT_EQ(container->read(memberSearchQueryProvider).state(), QString("zz"));
    navigator->pop();
    // Waits until the page is really gone, because the search state is dropped only when the page
    // no longer uses it.
    ASSERT_TRUE(waitForGone<MemberListDesktopPage>());
    EXPECT_FALSE(container->exists(memberSearchQueryProvider));
    open();
    EXPECT_TRUE(page->searchField()->text().isEmpty());
    EXPECT_EQ(page->tableQuery().search, std::nullopt);
    EXPECT_EQ(page->tableQuery().status, QString("active"));
}

} // namespace
