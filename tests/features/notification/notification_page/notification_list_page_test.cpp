/*
 * Drives the notification list page and its filter sheet against a fake backend, from the first
 * load through paging, marking as read and filtering. A test sets the rows, errors or stored
 * filter in the session first, and then open() starts the session and waits for the first load.
 * From there it acts on the widgets and spins until state or request counts change. Navigator
 * animations, the navigator key and the toast service are global, so the fixture sets them up and
 * puts them back around each test.
 */
#include "../notification_state/notification_state_fixture.h"
#include "recording_toasts.h"

#include "common_widget/common_button.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/views/disconnected_view.h"
#include "common_widget/views/empty_state_view.h"
#include "core/session/app_keys.h"
#include "features/notification/presentation/pages/notification_list_page.h"
#include "features/notification/presentation/providers/notification_available_events_notifier.h"
#include "features/notification/presentation/providers/notification_filter_notifier.h"
#include "features/notification/presentation/providers/notification_providers.h"
#include "features/notification/presentation/widgets/notification_filter_side_sheet.h"
#include "features/notification/presentation/widgets/notification_list_view.h"
#include "framework/navigation/navigator.h"
#include "shared/toast/app_toast.h"
#include "utils/shared_pref_utils.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The text matters, not just the status: an error with this message is what
// DisconnectedView::matches() has to recognise.
constexpr char kDisconnected[] = "Please check your internet connection.";

// Counts back from the current UTC time, so a larger number gives an older row: 5 is 300 seconds
// ago.
QString minutesAgo(int minutes) {
    return QDateTime::currentDateTimeUtc().addSecs(-60 * minutes).toString(Qt::ISODate);
}

// Owns the session, the navigator and the page. The page is built on the session's container, so
// it has to go before the session does.
class NotificationListPageTest : public ::testing::Test {
protected:
    // Both settings are process-wide. They are in place before open() builds a navigator or a
    // page, so its first load already reports to the recorder.
    void SetUp() override {
        Navigator::setAnimationsEnabled(false);
        AppToast::setOverlayService(&toasts);
    }
    // Takes things down in reverse: the page first, then the key is detached while the navigator
    // still exists, then the navigator. The toast service is cleared before the recorder it points
    // to is destroyed with the fixture.
    void TearDown() override {
        page_.reset();
        navigatorKey.attach(nullptr);
        navigator_.reset();
        AppToast::setOverlayService(nullptr);
        Navigator::setAnimationsEnabled(true);
    }

    // The page in a navigator, after its first load ended.
    NotificationListPage& open() {
        session.start();
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(1280, 800);
        // A plain home route gives the navigator a depth of 1, which a later test uses to show
        // that nothing was opened.
        navigator_->setHome(new QLabel(QStringLiteral("home")));
        navigatorKey.attach(navigator_.get());
        page_ = std::make_unique<NotificationListPage>(*session.container);
        page_->resize(1100, 760);
        page_->show();
        // The request count is checked along with the flag, so a list that has not asked the
        // server yet does not pass as loaded. A failed load passes, which the error tests rely on.
        EXPECT_TRUE(session.spin([&] {
            const NotificationListState& state = list().state();
            return session.requestCount("/notification/list") > 0 && !state.isLoading;
        }));
        NotificationSession::settle();
        return *page_;
    }
    // Looked up on each call rather than stored, so it follows the container the session currently
    // has.
    NotificationListNotifier& list() { return session.container->read(notificationListProvider); }
    // Call it before open() to make the first load fail; the message ends up in the list's error.
    void failList(int status, const QString& message) {
        session.socket.backend.onJson("GET", QStringLiteral("/notification/list"), status,
                                      QJsonObject{{"message", message}});
    }

    NotificationSession session;
    RecordingToasts toasts;
    std::unique_ptr<Navigator> navigator_;
    std::unique_ptr<NotificationListPage> page_;
};

TEST_F(NotificationListPageTest, MarkAllShowsOnlyWithAnUnreadItemOffTheReadTab) {
    // shownOnTab is indexed by tab: 0 is unread, 1 is read and 2 is all.
    struct Case {
        bool anyUnread;
        std::array<bool, 3> shownOnTab;
    };
    const Case cases[] = {
        {false, {false, false, false}},
        {true, {true, false, true}},
    };
    for (const Case& c : cases) {
        // The last argument marks a row as read. Row a is read in both cases, and b is unread when
        // anyUnread is true, so one unread item is enough to bring up the button.
        session.pages[1] = QJsonArray{NotificationSession::row("a", minutesAgo(5), true),
                                      NotificationSession::row("b", minutesAgo(9), !c.anyUnread)};
        NotificationListPage& page = open();
        for (int tab = 0; tab < 3; ++tab) {
            page.tabs()->setIndex(tab);
            EXPECT_EQ(page.markAllButton()->isVisible(), c.shownOnTab[tab])
                << "unread " << c.anyUnread << " tab " << tab;
        }
        // Only read items: "Unread" is empty without the subtitle while "All" lists them.
        if (!c.anyUnread) {
            EXPECT_TRUE(page.showsEmpty(0));
            EXPECT_FALSE(page.emptyView(0)->hasSubtitle());
            EXPECT_FALSE(page.showsEmpty(2));
            EXPECT_EQ(page.listView(2)->rowCount(), 2);
        }
        // Drops the page so the next case begins without the previous one still listening.
        page_.reset();
    }
}

// The subtitle says there are no notifications yet, which is not known while a filter hides some
// kinds. So an empty list shows it without a filter, and just the title with one.
TEST_F(NotificationListPageTest, EmptyListSubtitleOnlyWithoutFilterAndError) {
    struct Case {
        QStringList filter;
        bool subtitle;
    };
    const Case cases[] = {{{}, true}, {{QStringLiteral("user_mentioned")}, false}};
    for (const Case& c : cases) {
        session.pages[1] = QJsonArray{};
        // The filter is stored before open(), as a compact JSON array such as ["user_mentioned"].
        // The case without a filter writes [] to the same key.
        runTask(session.prefs->saveString(
                    QString::fromLatin1(NotificationFilterNotifier::prefKey),
                    QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(c.filter))
                                          .toJson(QJsonDocument::Compact))),
                5000);
        NotificationListPage& page = open();
        EXPECT_EQ(page.shownBody(), QStringLiteral("tabs"));
        for (int tab = 0; tab < 3; ++tab) {
            EXPECT_TRUE(page.showsEmpty(tab));
            EXPECT_EQ(page.emptyView(tab)->title(), QStringLiteral("No notifications"));
            EXPECT_EQ(page.emptyView(tab)->hasSubtitle(), c.subtitle) << tab;
        }
        if (c.subtitle) {
            EXPECT_EQ(page.emptyView(0)->subtitle(),
                      QStringLiteral("You don't have any notifications yet"));
        }
        page_.reset();
    }
}

// Both cases answer with status 500 and differ in the message alone, so it is the message that
// decides between the disconnected view and a toast.
TEST_F(NotificationListPageTest, ConnectivityFailureShowsTheDisconnectedViewOtherFailuresAToast) {
    struct Case {
        const char* message;
        const char* body;
        bool toast;
    };
    const Case cases[] = {
        {kDisconnected, "disconnected", false},
        {"Something went wrong on the server", "tabs", true},
    };
    for (const Case& c : cases) {
        // The recorder keeps toasts from earlier cases, so it is emptied before each one.
        toasts.shown.clear();
        failList(500, QString::fromLatin1(c.message));
        NotificationListPage& page = open();
        // The error stays in the list state in both cases; what changes is how the page presents
        // it.
        ASSERT_TRUE(list().state().error) << c.message;
        EXPECT_EQ(page.shownBody(), QString::fromLatin1(c.body));
        EXPECT_EQ(toasts.texts().contains(QString::fromLatin1(c.message)), c.toast) << c.message;
        if (!c.toast) {
            EXPECT_TRUE(DisconnectedView::matches(*list().state().error));
        } else {
            // An error hides the subtitle as well, so a failed load is not presented as having no
            // notifications.
            EXPECT_FALSE(page.emptyView(2)->hasSubtitle());
        }
        page_.reset();
    }
}

// Page one has 30 rows and page two has one, for a total of 31. The second page fails, must not be
// asked for again by scrolling, and is then fetched by retry().
TEST_F(NotificationListPageTest, AFailedPageShowsRetryAtTheEndAndRetryFetchesIt) {
    QJsonArray first;
    for (int i = 0; i < 30; ++i) {
        first.append(NotificationSession::row(QStringLiteral("p1-%1").arg(i), minutesAgo(i)));
    }
    session.pages[1] = first;
    session.lastPage = 2;
    session.total = 31;
    // The page opens before the failure is registered, because the same route serves the first
    // page too.
    NotificationListPage& page = open();
    NotificationListView* all = page.listView(0);
    // The second page fails once.
    session.socket.backend.onJson("GET", QStringLiteral("/notification/list"), 500,
                                  QJsonObject{{"message", "Page failed"}});
    QScrollBar* bar = all->verticalScrollBar();
    // Reaching the end of the list is what asks for the next page.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(session.spin([&] { return list().state().loadMoreError.has_value(); }));
    NotificationSession::settle();
    // The failure belongs to loading more: it is shown in the footer.
    EXPECT_EQ(all->footer(), NotificationListView::Footer::failed);
    const int asked = session.requestCount("/notification/list");
    // Scrolling again does not fetch while the error stands.
    bar->setValue(bar->maximum() - 1);
    // The bar was moved up by one first, because setting a scroll bar to the value it already has
    // emits no change and the check would prove nothing.
    bar->setValue(bar->maximum());
    NotificationSession::settle();
    EXPECT_EQ(session.requestCount("/notification/list"), asked);

    // Page two gets its row, and the handler below replaces the failing route. It reads the page
    // number from the request, so the reply matches whichever page retry() asks for.
    session.pages[2] = QJsonArray{NotificationSession::row("p2-0", minutesAgo(40))};
    session.socket.backend.onDeferred(
        "GET", QStringLiteral("/notification/list"),
        [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
            const int number = request.query.queryItemValue(QStringLiteral("page")).toInt();
            responder->send(
                FakeHttpReply::json(200, QJsonObject{{"data", session.pages.value(number)},
                                                     {"meta", QJsonObject{{"current_page", number},
                                                                          {"last_page", 2},
                                                                          {"per_page", 30},
                                                                          {"total", 31}}}}));
        });
    all->retry();
    // 30 rows from page one plus the one from page two: the retry adds to the list instead of
    // replacing it.
    ASSERT_TRUE(session.spin([&] { return list().state().items.size() == 31; }));
    NotificationSession::settle();
    EXPECT_EQ(all->footer(), NotificationListView::Footer::none);
    EXPECT_EQ(all->rowCount(), 31);
}

// Both rows start unread. Marking a as read has to take it from the first tab to the second, and
// must not open the notification.
TEST_F(NotificationListPageTest, MarkReadIconMovesTheItemToReadOnceTheServerConfirms) {
    session.pages[1] = QJsonArray{NotificationSession::row("a", minutesAgo(3)),
                                  NotificationSession::row("b", minutesAgo(4))};
    session.socket.backend.onJson("POST", QStringLiteral("/notification/a/read"), 200,
                                  QJsonObject{{"data", QJsonObject{}}});
    NotificationListPage& page = open();
    NotificationListView* unread = page.listView(0);
    ASSERT_EQ(unread->rowCount(), 2);
    // Screen readers see the tile by its title, with the mark-read action.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(unread);
    // The accessible view is requested from Qt as a screen reader would do it, and its children
    // stand for the list's rows.
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->childCount(), 2);
    QAccessibleInterface* row = view->child(0);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(row->text(QAccessible::Name), unread->itemAt(0).title);
    ASSERT_NE(row->actionInterface(), nullptr);
    EXPECT_TRUE(row->actionInterface()->actionNames().contains(QStringLiteral("Mark as read")));

    // The return value tells that the action was accepted; the move between tabs is awaited
    // separately, since it follows the server's reply.
    EXPECT_TRUE(unread->activateMarkRead(0));
    ASSERT_TRUE(session.spin([&] { return page.listView(1)->rowCount() == 1; }));
    EXPECT_EQ(unread->rowCount(), 1);
    EXPECT_EQ(page.listView(1)->itemAt(0).id, QStringLiteral("a"));
    // Nothing opened: no route above home.
    EXPECT_EQ(navigator_->depth(), 1);
    // An empty rectangle means there is no mark-read icon on an item that is already read.
    EXPECT_TRUE(page.listView(1)->readIconRect(0).isNull());
}

// Extends the page fixture with the server's list of event kinds and a sheet built directly on the
// session's container. The sheet is not pushed on the navigator.
class NotificationFilterSheetTest : public NotificationListPageTest {
protected:
    // An empty title makes the row fall back to a built-in label, such as "You were mentioned".
    // Call this before openSheet(), which triggers the fetch.
    void serveEvents(int status) {
        QJsonArray events;
        for (const char* key : {"user_mentioned", "private_message_received",
                                "work_request_decided", "task_assigned", "shift_swapped"}) {
            events.append(QJsonObject{{"event", key}, {"title", ""}});
        }
        // These two positions follow the key order in the loop above; reordering the keys means
        // changing the indices as well. Their titles test that a title sent by the server is the
        // one displayed.
        events[3] = QJsonObject{{"event", "task_assigned"}, {"title", "Assigned to you"}};
        events[4] = QJsonObject{{"event", "shift_swapped"}, {"title", "Shift Swap"}};
        session.socket.backend.onJson("GET", QStringLiteral("/notification/available-events"),
                                      status, QJsonObject{{"data", events}});
    }
    std::unique_ptr<NotificationFilterSideSheet> openSheet() {
        auto sheet = std::make_unique<NotificationFilterSideSheet>(*session.container);
        sheet->resize(412, 800);
        // The qualified call runs QWidget's own show(), whatever show the sheet class may declare.
        sheet->QWidget::show();
        // Waits for the end of loading, not for data, so it also returns a sheet whose fetch
        // failed.
        EXPECT_TRUE(session.spin([&] {
            return !session.container->read(notificationAvailableEventsProvider)
                        .state()
                        .isLoading();
        }));
        NotificationSession::settle();
        return sheet;
    }
    // Keys come in the order of the rows, which the comparisons in the tests depend on.
    QStringList ticked(const NotificationFilterSideSheet& sheet) const {
        QStringList keys;
        for (const NotificationFilterOptionRow* row : sheet.rows()) {
            if (row->isTicked()) {
                keys << row->key();
            }
        }
        return keys;
    }
};

// An empty selection means no filter, so all rows appear ticked. Unticking one of the five stores
// the other four, and ticking it again makes the selection complete, which is stored as empty once
// more.
TEST_F(NotificationFilterSheetTest, RowsTickByTheSelectionAndTapsToggleOneKey) {
    serveEvents(200);
    open();
    auto sheet = openSheet();
    EXPECT_EQ(sheet->groupTitles(),
              (QStringList{"MENTIONS & MESSAGES", "SYSTEM & TASKS", "OTHER"}));
    ASSERT_EQ(sheet->rows().size(), 5);
    // No filter: every row ticked.
    EXPECT_EQ(ticked(*sheet).size(), 5);
    QStringList labels;
    for (const NotificationFilterOptionRow* row : sheet->rows()) {
        labels << row->label();
    }
    EXPECT_EQ(labels, (QStringList{"You were mentioned", "Private Message", "Ticket Decided",
                                   "Assigned to you", "Shift Swap"}));
    // Row 1 is private_message_received, the one key missing from the list below.
    sheet->rows().at(1)->click();
    EXPECT_EQ(ticked(*sheet), (QStringList{"user_mentioned", "work_request_decided",
                                           "task_assigned", "shift_swapped"}));
    EXPECT_EQ(session.container->read(notificationFilterProvider).state().size(), 4);
    // Ticking it again selects every kind, which is no filter.
    sheet->rows().at(1)->click();
    EXPECT_TRUE(session.container->read(notificationFilterProvider).state().isEmpty());
    EXPECT_EQ(ticked(*sheet).size(), 5);
}

TEST_F(NotificationFilterSheetTest, SearchNarrowsAndAFailedFetchLeavesWorkingButtons) {
    serveEvents(200);
    open();
    auto sheet = openSheet();
    QTest::keyClicks(sheet->searchField()->lineEdit(), QStringLiteral("private"));
    // One of the five rows is left, and its key shows that the search found the right one.
    ASSERT_EQ(sheet->rows().size(), 1);
    EXPECT_EQ(sheet->rows().at(0)->key(), QStringLiteral("private_message_received"));
    // keyClicks() adds to the text already there, so the field is cleared before the second
    // search.
    sheet->searchField()->lineEdit()->clear();
    QTest::keyClicks(sheet->searchField()->lineEdit(), QStringLiteral("nothing like it"));
    EXPECT_TRUE(sheet->rows().isEmpty());
    EXPECT_TRUE(sheet->showsNoMatch());
    sheet.reset();

    // A fetch that failed stays failed for the container; Confirm still reloads.
    session.socket.backend.onJson("GET", QStringLiteral("/notification/available-events"), 500,
                                  QJsonObject{{"message", "down"}});
    open();
    auto failed = openSheet();
    EXPECT_TRUE(failed->showsNoMatch());
    EXPECT_TRUE(failed->rows().isEmpty());
    // Taken before the click, so the wait below reacts to a request made by Confirm and not to an
    // earlier one.
    const int lists = session.requestCount("/notification/list");
    failed->confirmButton()->click();
    ASSERT_TRUE(session.spin([&] { return session.requestCount("/notification/list") > lists; }));
    // Reset clears a stored selection and reloads.
    session.container->read(notificationFilterProvider)
        .toggle(QStringLiteral("user_mentioned"),
                {QStringLiteral("user_mentioned"), QStringLiteral("message_replied")});
    // Makes sure there is a selection to clear; without it the check after Reset would pass even
    // if the button did nothing.
    ASSERT_FALSE(session.container->read(notificationFilterProvider).state().isEmpty());
    auto again = openSheet();
    // A new count for the same reason as above: the reload has to come from Reset, not from
    // Confirm.
    const int before = session.requestCount("/notification/list");
    again->resetButton()->click();
    EXPECT_TRUE(session.container->read(notificationFilterProvider).state().isEmpty());
    ASSERT_TRUE(session.spin([&] { return session.requestCount("/notification/list") > before; }));
    // Two fetches in all, one after each open(). The third sheet uses the failed result already
    // held by the container, and neither Confirm nor Reset asks for the events again.
    EXPECT_EQ(session.requestCount("/notification/available-events"), 2);
}

} // namespace
