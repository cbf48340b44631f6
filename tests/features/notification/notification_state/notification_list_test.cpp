/*
 * Exercises the notification list notifier against the session's fake backend and socket: paging,
 * live events, marking read, reconnects and disposal. The fixture starts a session for each test,
 * and the tests call the notifier through list() and watch its state(). Tests that push events or
 * drop the connection call bind() first, which starts the bootstrap that subscribes to the user's
 * channel. Overlapping calls are made by holding back a reply, starting the second call and then
 * letting the reply go, with spin waiting for each condition in between.
 */
#include "notification_state_fixture.h"

#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "dev_log_capture.h"
#include "features/notification/presentation/providers/notification_filter_notifier.h"
#include "features/notification/presentation/providers/notification_providers.h"
#include "shared/main_layout/main_layout_providers.h"

#include <gtest/gtest.h>

namespace {

// The minute counts from 08:00, so a higher number is a newer item. The title starts out equal to
// the id, which lets a test change it and see whose copy survived a merge.
NotificationItem itemAt(const QString& id, int minute, bool read = false) {
    NotificationItem item;
    item.id = id;
    item.title = id;
    item.isRead = read;
    item.createdAt = QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs(minute * 60);
    return item;
}

QStringList idsOf(const QList<NotificationItem>& items) {
    QStringList ids;
    for (const NotificationItem& item : items) {
        ids << item.id;
    }
    return ids;
}

// The same minutes as backend text: 10 gives 2026-03-01T08:10:00Z. Qt::UTC is what puts the Z at
// the end.
QString at(int minute) {
    return QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC)
        .addSecs(minute * 60)
        .toString(Qt::ISODate);
}

TEST(NotificationMergeTest, APageReplacesTheLoadedCopyAtItsSortedPlace) {
    const QList<NotificationItem> existing{itemAt("a", 30), itemAt("b", 20), itemAt("", 25),
                                           itemAt("c", 10)};
    NotificationItem newerB = itemAt("b", 5, true);
    newerB.title = QStringLiteral("page copy");
    // The page's b is older than the loaded one, 5 instead of 20, so it moves from second place to
    // the end: a 30, d 15, c 10, b 5. Items with an empty id are dropped from both lists, since
    // they can't be matched.
    const QList<NotificationItem> merged = NotificationListNotifier::mergeAndSortDesc(
        existing, {newerB, itemAt("d", 15), itemAt("", 1)});
    EXPECT_EQ(idsOf(merged), (QStringList{"a", "d", "c", "b"}));
    EXPECT_EQ(merged[3].title, QStringLiteral("page copy"));
    EXPECT_TRUE(merged[3].isRead);
}

class NotificationListTest : public ::testing::Test {
protected:
    void SetUp() override { session.start(); }

    NotificationListNotifier& list() { return session.container->read(notificationListProvider); }
    const NotificationListState& state() { return list().state(); }
    // A fatal gtest assertion needs a function returning void and leaves only that function. After
    // a timeout the failure is recorded and the test body goes on.
    void finish(QCoro::Task<void> task) { ASSERT_TRUE(runTask(std::move(task), 15000)); }
    // The bootstrap bound to the user's channel on a connected socket.
    void bind() {
        // The first read starts the bootstrap. A confirmed subscription is not enough to go on:
        // the provider must also have left its loading state, without an error, before events are
        // pushed.
        session.container->read(notificationSocketBootstrapProvider);
        ASSERT_TRUE(session.socket.waitConfirmed(SocketChannels::privateUser(kNotifiedUser)));
        ASSERT_TRUE(session.spin([&] {
            return !session.container->read(notificationSocketBootstrapProvider)
                        .state()
                        .isLoading();
        }));
        ASSERT_FALSE(
            session.container->read(notificationSocketBootstrapProvider).state().hasError());
    }
    void pushCreated(const QJsonValue& data) {
        session.push(QString::fromLatin1(NotificationListNotifier::createdEvent), data);
    }
    void pushCount(const QJsonValue& data) {
        session.push(QString::fromLatin1(NotificationListNotifier::unreadCountEvent), data);
    }

    NotificationSession session;
};

TEST_F(NotificationListTest, PagesLoadNewestFirstAndMergeFurtherPages) {
    // Page 1 comes with the older row first, so the order b, a can only come from the notifier's
    // own sorting. On page 2 the time of "a" drops from 10 to 5, which still leaves it behind c at
    // 20.
    session.pages[1] =
        QJsonArray{NotificationSession::row("a", at(10)), NotificationSession::row("b", at(30))};
    session.pages[2] = QJsonArray{NotificationSession::row("c", at(20), true),
                                  NotificationSession::row("a", at(5), true)};
    session.lastPage = 2;
    session.total = 3;
    finish(list().load());
    EXPECT_EQ(idsOf(state().items), (QStringList{"b", "a"}));
    EXPECT_TRUE(state().hasMore);
    EXPECT_EQ(state().currentPage, 1);
    finish(list().loadMore());
    // The page's copy of "a" replaces the loaded one, at its own time.
    EXPECT_EQ(idsOf(state().items), (QStringList{"b", "c", "a"}));
    EXPECT_TRUE(state().items[2].isRead);
    EXPECT_FALSE(state().hasMore);
    EXPECT_EQ(state().currentPage, 2);
    // With page 2 of 2 loaded, hasMore is false and this call ends without a request.
    finish(list().loadMore());
    EXPECT_EQ(session.listQueries().size(), 2) << "no page after the last";
}

// A first page replaces the list while a further page adds to it. If both ran at once, rows of the
// old filter could land in the new list, so the first page waits for its turn.
TEST_F(NotificationListTest, AFirstPageAskedForDuringAFurtherPageRunsAfterIt) {
    session.pages[1] = QJsonArray{NotificationSession::row("a", at(10))};
    session.pages[2] = QJsonArray{NotificationSession::row("old-filter", at(1))};
    session.lastPage = 2;
    finish(list().load());
    session.heldPage = 2;
    TaskResult<void> paging(list().loadMore());
    // The request for page 2 has to reach the backend before the filter changes; otherwise it
    // might not carry the old selection.
    ASSERT_TRUE(session.spin([&] { return session.listQueries().size() == 2; }));
    // The filter sheet applies a new selection while the page is out.
    session.container->read(notificationFilterProvider)
        .toggle("user_mentioned", {"user_mentioned", "calendar_reminder"});
    session.pages[1] = QJsonArray{NotificationSession::row("new-filter", at(40))};
    // Both loads return at once, and together they lead to one request after page 2 is through, as
    // the three queries below show.
    TaskResult<void> reloading(list().load());
    TaskResult<void> second(list().load());
    EXPECT_TRUE(reloading.isDone()) << "kept, not awaited";
    session.release();
    // The kept load belongs to neither of the two finished tasks, so its end is seen in the state
    // and not through isDone.
    ASSERT_TRUE(session.spin([&] { return paging.isDone() && !state().isLoading; }));
    // The last query is built with the filter as it is when the kept load runs. Unticking
    // user_mentioned leaves calendar_reminder as the one event asked for.
    EXPECT_EQ(session.listQueries(),
              (QStringList{"page=1&per_page=30", "page=2&per_page=30",
                           "page=1&per_page=30&event%5B%5D=calendar_reminder"}));
    EXPECT_EQ(idsOf(state().items), QStringList{"new-filter"});
    EXPECT_FALSE(state().isLoadingMore);
}

// The counterpart to a load during a further page: here a first page is already on its way, so the
// second call is not kept for later.
TEST_F(NotificationListTest, ALoadDuringALoadIsDropped) {
    session.heldPage = 1;
    TaskResult<void> first(list().load());
    ASSERT_TRUE(session.spin([&] { return session.listQueries().size() == 1; }));
    TaskResult<void> second(list().load());
    EXPECT_TRUE(second.isDone());
    session.release();
    ASSERT_TRUE(session.spin([&] { return first.isDone(); }));
    // Gives a wrongly kept load time to send its request; without this the count of 1 could be
    // read too early.
    NotificationSession::settle();
    EXPECT_EQ(session.listQueries().size(), 1);
}

TEST_F(NotificationListTest, SocketNotificationsGoOnTopOnceAndAreHandedOn) {
    session.pages[1] = QJsonArray{NotificationSession::row("a", at(10))};
    session.total = 1;
    finish(list().load());
    bind();
    DevLogCapture log;
    const QJsonObject fresh = NotificationSession::row("n1", at(50));
    struct Case {
        const char* name;
        QJsonValue data;
    };
    // Seven pushes give four new items. The repeated n1 is skipped by its id, and the text and the
    // list are refused as shapes. The two without an id are both kept, because an empty id is no
    // proof of a duplicate.
    const Case cases[] = {
        {"wrapped in notification", QJsonObject{{"notification", fresh}}},
        {"the same id again, wrapped in data", QJsonObject{{"data", fresh}}},
        {"no id", QJsonObject{{"event", "user_mentioned"}, {"created_at", at(1)}}},
        {"no id again", QJsonObject{{"event", "user_mentioned"}, {"created_at", at(1)}}},
        {"no object", QJsonValue("Ko Zaw <kozaw@shwepyi.example>")},
        {"a list", QJsonArray{fresh}},
        {"bare", NotificationSession::row("n2", at(0))},
    };
    for (const Case& c : cases) {
        pushCreated(c.data);
    }
    // n2 is pushed last, so once it shows up the earlier events have been dealt with and the exact
    // lists can be compared.
    ASSERT_TRUE(session.spin([&] { return idsOf(state().items).contains("n2"); }));
    // Put in front as they come, not re-sorted.
    EXPECT_EQ(idsOf(state().items), (QStringList{"n2", "", "", "n1", "a"}));
    // Handed on in order of arrival, the reverse of their order in the list, and without the
    // duplicate.
    EXPECT_EQ(idsOf(session.handedOn), (QStringList{"n1", "", "", "n2"}));
    // The total starts at the backend's 1 and grows by one for each accepted item, those without
    // an id included.
    EXPECT_EQ(state().total, 1 + 4);
    EXPECT_EQ(state().unreadCount, 0) << "the count comes by its own event";
    const QString lines = log.lines.join('\n');
    EXPECT_TRUE(
        lines.contains("NotificationListNotifier: NotificationCreated: duplicate id n1, skipping"));
    EXPECT_EQ(lines.count("NotificationCreated: unrecognised payload shape: "), 2);
    // An unrecognised payload may hold a person's data, so the log names its shape and leaves out
    // the name and the address.
    EXPECT_FALSE(lines.contains("kozaw@shwepyi.example")) << lines.toStdString();
    EXPECT_FALSE(lines.contains("Ko Zaw")) << lines.toStdString();
}

TEST_F(NotificationListTest, UnreadCountEventsSetTheBadgeAndNeverBelowZero) {
    bind();
    struct Case {
        QJsonValue data;
        int count;
    };
    // The count is read at the top level or inside data, as a number or a number text, with 3.7
    // cut to 3. A payload without a usable number leaves the last count standing instead of
    // resetting it to 0.
    const Case cases[] = {
        {QJsonObject{{"unread_count", 5}}, 5},
        {QJsonObject{{"unread_count", "9"}}, 9},
        {QJsonObject{{"data", QJsonObject{{"unread_count", 3.7}}}}, 3},
        {QJsonObject{{"unread_count", "seven"}}, 3},
        {QJsonObject{{"unread_count", QJsonValue()}}, 3},
        {QJsonValue(12), 3},
        {QJsonObject{{"unread_count", -3}}, 0},
        {QJsonObject{{"unread_count", 2}}, 2},
    };
    DevLogCapture log;
    for (const Case& c : cases) {
        pushCount(c.data);
    }
    // The last one arrived when the count reads 2 after having read 0.
    int seenZero = 0;
    ASSERT_TRUE(session.spin([&] {
        if (session.container->read(notificationUnreadCountProvider) == 0) {
            seenZero = 1;
        }
        return seenZero && session.container->read(notificationUnreadCountProvider) == 2;
    }));
    const QString lines = log.lines.join('\n');
    // The three are the text "seven", the null, and the bare 12, which is a number but no object.
    // The negative count has its own message because it is used, as 0, and not ignored.
    EXPECT_EQ(lines.count("UnreadCountUpdated: missing/invalid unread_count in "), 3);
    EXPECT_TRUE(lines.contains("UnreadCountUpdated: negative unread_count, shown as 0"));
    EXPECT_FALSE(lines.contains("seven"));
}

TEST_F(NotificationListTest, MarkingReadWaitsForTheBackendAndSendsOnePerId) {
    session.pages[1] = QJsonArray{NotificationSession::row("a", at(10)),
                                  NotificationSession::row("b", at(5), true)};
    // The badge count comes from its own endpoint and is not worked out from the rows: 4 here,
    // with a single unread row loaded.
    session.serveUnreadCount(4);
    finish(list().load());
    finish(list().loadUnreadCount());
    ASSERT_EQ(state().unreadCount, 4);
    QList<QPointer<FakeHttpResponder>> held;
    // Collects the responders instead of answering, so the test decides when each reply goes out.
    // QPointer turns null if a responder is deleted in the meantime.
    session.socket.backend.onDeferred(
        "POST", "/notification/{id}/read",
        [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held << responder; });

    TaskResult<void> marking(list().markAsRead("a"));
    // The request must be out before the second tap, or that tap would not meet a running call.
    ASSERT_TRUE(session.spin([&] { return held.size() == 1; }));
    TaskResult<void> again(list().markAsRead("a"));
    EXPECT_TRUE(again.isDone()) << "a second tap while the first runs sends nothing";
    EXPECT_FALSE(state().items[0].isRead) << "no change before the backend confirms";
    held[0]->send(FakeHttpReply::empty(204));
    ASSERT_TRUE(session.spin([&] { return marking.isDone(); }));
    EXPECT_TRUE(state().items[0].isRead);
    // One unread row became read, so the count goes from 4 to 3.
    EXPECT_EQ(state().unreadCount, 3);

    // Already read: nothing sent. Not listed: sent, the count unchanged.
    finish(list().markAsRead("b"));
    TaskResult<void> unknown(list().markAsRead("from-a-popup"));
    // This is the second request held in all, after the one for "a", so the call for "b" sent
    // nothing.
    ASSERT_TRUE(session.spin([&] { return held.size() == 2; }));
    held[1]->send(FakeHttpReply::json(200, QJsonObject{}));
    ASSERT_TRUE(session.spin([&] { return unknown.isDone(); }));
    EXPECT_EQ(state().unreadCount, 3);
    EXPECT_EQ(session.socket.backend.requestsTo("/notification/b/read").size(), 0);
    EXPECT_EQ(session.socket.backend.requestsTo("/notification/from-a-popup/read").size(), 1);

    // A refusal leaves the items and the count, and says why.
    session.socket.backend.onJson("POST", "/notification/{id}/read", 202, QJsonObject{});
    session.pages[1] = QJsonArray{NotificationSession::row("c", at(10))};
    // Loads a fresh unread row, since an item that is already read would be skipped before the
    // refusal could happen.
    finish(list().load());
    finish(list().markAsRead("c"));
    EXPECT_FALSE(state().items[0].isRead);
    EXPECT_EQ(state().error, QStringLiteral("Failed to mark notification as read"));
    // Neither the reload of the list nor the refused call touches the count, which is still 3 from
    // before.
    EXPECT_EQ(state().unreadCount, 3);
}

TEST_F(NotificationListTest, MarkAllTurnsEveryLoadedItemRead) {
    session.pages[1] =
        QJsonArray{NotificationSession::row("a", at(10)), NotificationSession::row("b", at(5))};
    session.serveUnreadCount(9);
    finish(list().load());
    finish(list().loadUnreadCount());
    session.socket.backend.onJson("POST", "/notification/read-all", 200, QJsonObject{});
    finish(list().markAllAsRead());
    EXPECT_TRUE(state().items[0].isRead && state().items[1].isRead);
    // The count drops to 0 and not to 9 - 2 = 7: the backend marks every notification, including
    // those on pages that were not loaded.
    EXPECT_EQ(state().unreadCount, 0);
    EXPECT_FALSE(state().isMarkingAllRead);
    EXPECT_EQ(session.listQueries().size(), 1) << "no reload";
}

TEST_F(NotificationListTest, AReconnectRefreshesTheCountAndTheListOnlyOnItsTab) {
    bind();
    session.socket.backend.clearRequests();
    struct Case {
        AppTab tab;
        int listRequests;
    };
    const Case cases[] = {{AppTab::chat, 0}, {AppTab::notifications, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tab));
        session.container->read(selectedTabProvider).select(c.tab);
        // Clears anything that choosing the tab may have requested, so the counts below belong to
        // the reconnect alone.
        session.socket.backend.clearRequests();
        // Past the listener's 5 s between two reconnects.
        session.socket.advance(6000);
        session.socket.backend.dropAllConnections();
        // The lost connection has to be noticed first; the clock then moves on far enough for the
        // next attempt to come due.
        ASSERT_TRUE(session.spin([&] { return !session.socket.service->isConnected(); }));
        session.socket.advance(3000);
        // The count is refreshed on both tabs, so its request is the sign that the reconnect was
        // handled.
        ASSERT_TRUE(
            session.spin([&] { return session.requestCount("/notification/unread-count") == 1; }));
        // On the chat tab the expected number of list requests is 0, which means something only
        // after a late one has had time to arrive.
        NotificationSession::settle();
        EXPECT_EQ(session.requestCount("/notification/list"), c.listRequests);
        EXPECT_FALSE(state().isLoading) << "the reload is silent";
    }
}

TEST_F(NotificationListTest, DisposalReleasesTheChannel) {
    bind();
    const QString channel = SocketChannels::privateUser(kNotifiedUser);
    // One subscriber and one handler are the baseline that the second subscribe must leave alone
    // and that stop must bring down to 0.
    EXPECT_EQ(session.socket.service->subscriberCount(channel), 1);
    EXPECT_EQ(session.socket.service->handlerCount(channel, "NotificationCreated"), 1);
    // A second subscribe while bound binds nothing more.
    finish(list().subscribeToSocket(session.socket.service, kNotifiedUser));
    EXPECT_EQ(session.socket.service->handlerCount(channel, "NotificationCreated"), 1);
    session.stop();
    EXPECT_EQ(session.socket.service->subscriberCount(channel), 0);
    EXPECT_EQ(session.socket.service->handlerCount(channel, "NotificationCreated"), 0);
    // The service drops its own records by the time stop returns, but the backend learns of it
    // through a message, so this check has to wait.
    ASSERT_TRUE(session.spin([&] { return !session.socket.backend.isSubscribed(channel); }));
}

} // namespace
