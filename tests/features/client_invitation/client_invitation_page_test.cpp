/*
 * Runs the real page widget on the fixture's container, so page and test share one notifier. Input
 * goes in through widgets or through the notifier, and the tests check that the other side
 * follows. Loads are answered by hand, and since widgets change only after the reply is read, the
 * tests wait on the state or on the widget tree before checking. The page swaps its content
 * between list, error view and detail, so widget pointers are fetched again after such a change.
 */
#include "client_invitation_fixture.h"
#include "unreadable_replies.h"

#include "common_widget/common_button.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/tables/table_rows_model.h"
#include "common_widget/views/list_error_view.h"
#include "common_widget/views/no_data_widget.h"
#include "features/client_invitation/presentation/offered/client_invitation_page.h"
#include "features/client_invitation/presentation/widgets/client_invitation_table.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using Status = ClientInvitationStatus;

TEST(ClientInvitationPage, OpensOnPendingAndPagesOnlyWhenThereIsMoreThanOne) {
    ClientInvitationFixture f;
    ClientInvitationPage page(f.container);
    page.resize(1400, 900);
    page.show();
    auto* list = qobject_cast<ClientInvitationList*>(page.list());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tabs()->index(), 1) << "the middle tab, Pending";
    f.answer(kClientList, 200, clientPage({"p1", "p2"}, 1, 1));
    ASSERT_TRUE(spinUntil([&] { return !f.state().isLoading; }));
    // isHidden() tells whether the bar itself was hidden, whatever the visibility of its parents.
    EXPECT_TRUE(list->paginationBar()->isHidden());

    list->tabs()->setIndex(2);
    EXPECT_EQ(f.state().tab, Status::revoked);
    // The bar goes by the last page, not by the number of rows: one row with a last page of 2
    // shows it.
    f.answer(kClientList, 200, clientPage({"c1"}, 1, 2));
    ASSERT_TRUE(spinUntil([&] { return !f.state().isLoading; }));
    EXPECT_FALSE(list->paginationBar()->isHidden());

    // A sent invitation switches the state to Pending; the bar follows.
    QCoro::Task<void> toPending = f.notifier().selectTab(Status::invited);
    EXPECT_EQ(list->tabs()->index(), 1);
}

// Each malformed reply must end in the error view, as showing "no data" would tell the user that
// the list is empty.
TEST(ClientInvitationPage, AnUnreadableFirstPageIsAnErrorWithRetryNeverNoData) {
    for (const UnreadableReply& bad : unreadableListReplies()) {
        SCOPED_TRACE(bad.name);
        ClientInvitationFixture f;
        ClientInvitationPage page(f.container);
        page.resize(1400, 900);
        page.show();
        QPointer<FakeHttpResponder> first = f.next(kClientList);
        ASSERT_TRUE(first);
        first->send(bad.reply);
        ListErrorView* error = nullptr;
        // The assignment inside the condition is intended: it keeps the pointer found by the poll
        // that ends the wait.
        ASSERT_TRUE(spinUntil([&] { return (error = page.findChild<ListErrorView*>()); }));
        EXPECT_FALSE(f.state().isLoading);
        EXPECT_EQ(page.findChild<NoDataWidget*>(), nullptr);
        ASSERT_NE(error->retryButton(), nullptr);

        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        f.answer(kClientList, 200, clientPage({"p1"}));
        ASSERT_TRUE(spinUntil([&] {
            // Looked up again on each poll, because the list may not exist yet while the retry is
            // loading.
            auto* list = qobject_cast<ClientInvitationList*>(page.list());
            return list && list->table();
        }));
        // findChild() also finds hidden widgets, so the error view must have left the page, not
        // just be out of sight.
        EXPECT_EQ(page.findChild<ListErrorView*>(), nullptr);
    }
}

TEST(ClientInvitationPage, ViewDetailAndBackKeepTabSearchAndRows) {
    ClientInvitationFixture f;
    ClientInvitationPage page(f.container);
    page.resize(1400, 900);
    page.show();
    f.answer(kClientList, 200, clientPage({"p1"}));
    QCoro::Task<void> toAccepted = f.notifier().selectTab(Status::approved);
    f.answer(kClientList, 200, clientPage({"a1", "a2"}, 1, 1, "approved"));
    // The search runs within the approved tab and is the third and last load of this test.
    QCoro::Task<void> searching = f.notifier().search(QStringLiteral("acme"));
    f.answer(kClientList, 200, clientPage({"a2"}, 1, 1, "approved"));
    ASSERT_TRUE(spinUntil([&] { return !f.state().isLoading; }));

    auto* shown = qobject_cast<ClientInvitationList*>(page.list());
    ASSERT_TRUE(shown && shown->table());
    // Runs the first action in column 5 of the first row directly, without needing its position on
    // screen.
    shown->table()->table()->view()->rows()->cell(0, 5)->actions.value(0).onTap();
    ASSERT_TRUE(f.state().openedClient.has_value());
    EXPECT_EQ(f.state().openedClient->id, QStringLiteral("a2"));
    // The list widget is gone while the detail is open, so `shown` must not be used from here on.
    EXPECT_EQ(page.list(), nullptr);
    ASSERT_NE(page.access(), nullptr);
    f.notifier().closeTemplateAccess();
    auto* list = qobject_cast<ClientInvitationList*>(page.list());
    ASSERT_NE(list, nullptr);
    // The new list widget has to take its tab and search text from the state, since the old widget
    // no longer exists.
    EXPECT_EQ(list->tabs()->index(), 0);
    EXPECT_EQ(list->searchField()->text(), QStringLiteral("acme"));
    EXPECT_EQ(f.state().invitations.size(), 1);
    EXPECT_EQ(f.requestCount(kClientList), 3) << "coming back loads nothing";
}

} // namespace
