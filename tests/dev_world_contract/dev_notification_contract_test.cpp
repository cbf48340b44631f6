/*
 * Checks notifications on two paths at once: the list and counts read through the app's
 * repository, and the events pushed over a socket to the user's private channel. A world struct
 * seeds the backend, signs in, builds the API client and subscribes, and its handlers store each
 * pushed event in arrival order. The tests read pages or cause changes through the repository and
 * debug routes, then compare both paths. The subscription has to be confirmed before anything is
 * changed, or early pushes could be missed.
 */
#include "api_harness.h"
#include "socket_harness.h"

#include "core/socket/socket_channels.h"
#include "dev_accounts.h"
#include "dev_world.h"
#include "features/notification/data/datasources/notification_remote_data_source.h"
#include "features/notification/data/repositories/notification_repository_impl.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The seeded world with Shwe Pyi's owner signed in, read through the app's repository.
struct NotificationWorld {
    NotificationWorld() {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user =
            accounts.userWith({QStringLiteral("email"), "aungminthu@shwepyitrading.com.mm"});
        EXPECT_NE(user, nullptr);
        const QString token =
            user ? accounts.signIn(*user, QStringLiteral("notification-device"),
                                   QStringLiteral("desktop"), QStringLiteral("Desk"))
                 : QString();
        // One token serves both paths: the client sends it with its requests and the backend is
        // told to expect it when a private channel is authorised.
        h.tokens->setToken(token);
        h.backend.setBroadcastAuthBearer(true, token);
        BaseAPIService::Config config;
        config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
        config.links = h.links;
        // A pointer to the harness's clock, so h must outlive api. It does, being declared first
        // and therefore destroyed last.
        config.timeSource = &h.time;
        // Returning the upper bound makes each draw predictable.
        config.randomDraw = [](std::int64_t max) { return max; };
        api = std::make_unique<BaseAPIService>(h.backend.httpBaseUrl(), config);
        repository = std::make_unique<NotificationRepositoryImpl>(
            std::make_shared<NotificationRemoteDataSourceImpl>(*api));
        // The user's channel as the app listens to it.
        EXPECT_TRUE(h.connect());
        // The seeded user's id is 1; the debug notification and the chat mention below address the
        // same id.
        const QString channel = SocketChannels::privateUser(QStringLiteral("1"));
        ReverbHandlerMap handlers;
        for (const char* event : {"NotificationCreated", "NotificationUnreadCountUpdated"}) {
            // The lambda copies event, a pointer to a string literal, so it stays valid after the
            // loop. It also holds this, which ties the handlers to this object's address.
            handlers.emplace_back(QString::fromLatin1(event),
                                  [this, event](const QJsonValue& data) {
                                      pushed.append({QString::fromLatin1(event), data});
                                  });
        }
        subscription = h.subscribe(channel, handlers);
        // Waits for the server's confirmation, so that the exact event counts in the tests can be
        // relied on.
        EXPECT_TRUE(h.waitConfirmed(channel));
    }
    // Members are destroyed in reverse order, so pushed goes before subscription. Disposing here
    // stops the handlers before the list they append to is gone.
    ~NotificationWorld() { subscription.dispose(); }

    // With no events named, the list is not filtered. A failed call is recorded and gives an empty
    // page, so check for items before using first().
    PaginatedNotifications page(int number, QStringList events = {}) {
        auto result = runTask(repository->getNotifications(std::move(events), number));
        EXPECT_TRUE(result && result->isSuccess());
        return result && result->isSuccess() ? *result->data() : PaginatedNotifications{};
    }
    // Returns -1 on failure, a value no real count can have, so comparisons with an expected count
    // fail.
    int unread() {
        auto result = runTask(repository->getUnreadCount());
        return result && result->isSuccess() ? *result->data() : -1;
    }
    // Returns the status together with the body; an answer that is not a JSON object becomes an
    // empty one.
    std::pair<int, QJsonObject> post(const QString& path, const QJsonObject& body) {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(h.backend.httpBaseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = manager.post(request, QJsonDocument(body).toJson());
        SocketHarness::spin([reply] { return reply->isFinished(); });
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return {status, answer};
    }
    int received(const QString& event) const {
        return static_cast<int>(
            std::count_if(pushed.cbegin(), pushed.cend(),
                          [&event](const Pushed& p) { return p.event == event; }));
    }

    struct Pushed {
        QString event;
        QJsonValue data;
    };
    SocketHarness h;
    std::unique_ptr<BaseAPIService> api;
    std::unique_ptr<NotificationRepositoryImpl> repository;
    ReverbChannelSubscription subscription;
    QList<Pushed> pushed;
};

} // namespace

TEST(DevNotificationContract, EightyNotificationsOfEveryFamilyPageThirtyAtATime) {
    NotificationWorld w;
    const PaginatedNotifications first = w.page(1);
    EXPECT_EQ(first.items.size(), 30);
    EXPECT_EQ(first.meta.total, 80);
    EXPECT_EQ(first.meta.lastPage, 3);
    QList<NotificationItem> all = first.items;
    all += w.page(2).items;
    all += w.page(3).items;
    // Pages of 30, 30 and 20. The exact total shows that the last page is not padded and none is
    // cut short.
    ASSERT_EQ(all.size(), 80);
    QSet<int> kinds;
    int read = 0;
    bool reminder = false, mention = false, invitation = false, task = false, badge = false;
    for (const NotificationItem& item : all) {
        kinds.insert(static_cast<int>(item.type));
        read += item.isRead ? 1 : 0;
        EXPECT_NE(item.type, NotificationType::defaultType) << item.rawEvent.toStdString();
        EXPECT_FALSE(item.title.isEmpty());
        // The flags collect with |=, so one complete item of each kind is enough. Other items of
        // that kind may lack the optional fields.
        reminder |=
            item.type == NotificationType::calendarReminder && item.eventId && item.startsAt;
        mention |= item.type == NotificationType::mention && item.conversationSlug &&
                   item.mentionableType == QStringLiteral("message") && item.mentionableId;
        invitation |=
            item.type == NotificationType::conversationExternalInvitation && item.actionUrl;
        task |= item.type == NotificationType::workRequestTaskAssigned && item.taskId &&
                item.workRequestId;
        badge |= item.badgeLabel.has_value();
    }
    EXPECT_GE(kinds.size(), 20);
    EXPECT_GT(read, 0);
    EXPECT_LT(read, 80);
    EXPECT_TRUE(reminder && mention && invitation && task && badge);
    // The counter must agree with the list: if 25 of the 80 were read, it would have to say 55.
    EXPECT_EQ(w.unread(), 80 - read);

    // A filter may name several events at once, and a notification matching either of them is
    // kept.
    const PaginatedNotifications mentions = w.page(1, {"user_mentioned", "message_replied"});
    ASSERT_FALSE(mentions.items.isEmpty());
    for (const NotificationItem& item : mentions.items) {
        EXPECT_TRUE(item.type == NotificationType::mention ||
                    item.type == NotificationType::messageReplied);
    }

    auto events = runTask(w.repository->getAvailableEvents());
    ASSERT_TRUE(events && events->isSuccess());
    QStringList titles;
    for (const NotificationEvent& event : *events->data()) {
        // Joined as event=title, so that one text shows both. The list's contains matches whole
        // entries, so "message_commented=" proves that this event came with an empty title.
        titles << event.event + '=' + event.title;
    }
    EXPECT_TRUE(titles.contains("message_commented=")) << titles.join(',').toStdString();
    EXPECT_TRUE(titles.contains("quota_reached=Quota reached"));
}

TEST(DevNotificationContract, ReadingAndMakingNotificationsTellTheUsersChannel) {
    NotificationWorld w;
    const int before = w.unread();
    const NotificationItem newest = w.page(1).items.first();
    // An unread item is needed here: marking a read one would leave the counter where it was.
    ASSERT_FALSE(newest.isRead);
    ASSERT_TRUE(runTask(w.repository->markAsRead(newest.id))->isSuccess());
    EXPECT_EQ(w.unread(), before - 1);

    const auto [status, made] = w.post("/debug/notifications", {{"user_id", "1"},
                                                                {"event", "calendar_reminder"},
                                                                {"event_id", "ev-42"},
                                                                {"title", "Board meeting"}});
    ASSERT_EQ(status, 200);
    EXPECT_EQ(made.value("data").toObject().value("title").toString(), "Board meeting");
    // Starting from 10 unread, marking one read gives 9 and the new notification brings it back to
    // 10.
    EXPECT_EQ(w.unread(), before);
    EXPECT_EQ(w.page(1).items.first().eventId, QStringLiteral("ev-42"));

    // A colleague writes in the user's direct chat, then mentions him in a group.
    ASSERT_EQ(w.post("/debug/chat", {{"slug", "shwe-pyi-dm-102"}, {"action", "post"}}).first, 200);
    ASSERT_EQ(w.post("/debug/chat", {{"slug", "shwe-pyi-general"},
                                     {"action", "post"},
                                     {"message", "@[Aung Min Thu](1) see the order"}})
                  .first,
              200);
    // Newest first, so the mention sent last stands ahead of the direct message sent before it.
    const QList<NotificationItem> latest = w.page(1).items;
    EXPECT_EQ(latest[0].type, NotificationType::mention);
    EXPECT_EQ(latest[0].subtitle.contains("mentioned you in"), true);
    EXPECT_EQ(latest[1].type, NotificationType::privateMessage);
    // Pushes arrive on their own time, so this spins until they are in. Three were created: the
    // debug one, the direct message and the mention.
    ASSERT_TRUE(SocketHarness::spin([&] { return w.received("NotificationCreated") == 3; }));
    // One more than above, because marking as read changes the count without creating anything.
    // Both waits must come before the last push is inspected.
    ASSERT_TRUE(
        SocketHarness::spin([&] { return w.received("NotificationUnreadCountUpdated") == 4; }));
    // The count told last is the one the list reads.
    EXPECT_EQ(w.pushed.last().data.toObject().value("unread_count").toInt(), w.unread());

    ASSERT_TRUE(runTask(w.repository->markAllAsRead())->isSuccess());
    EXPECT_EQ(w.unread(), 0);
}
