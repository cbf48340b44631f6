#pragma once

#include "api_harness.h"
#include "socket_harness.h"

#include "base_repositories/api/base_api_service.h"
#include "features/notification/domain/entities/notification_item.h"
#include "framework/state/provider_container.h"
#include "test_dirs.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class SharedPrefUtils;

inline const QString kNotifiedUser = QStringLiteral("7");

// A signed-in session over the fake backend: its REST routes under the real API client, its
// Pusher socket under the session's ReverbService, virtual time, and preferences in a
// temporary file. Nothing of the notifications runs until start().
class NotificationSession {
public:
    NotificationSession();
    ~NotificationSession();

    // A new session container; `onNew` receives every notification the socket adds.
    void start();
    void stop();

    // A notification row as the backend lists it.
    static QJsonObject row(const QString& id, const QString& createdAt, bool read = false,
                           const QString& event = QStringLiteral("user_mentioned"));
    // GET /notification/list answers pages[page] (an empty list for others) with the
    // meta of lastPage and total; a request for heldPage waits until release().
    QMap<int, QJsonArray> pages;
    int lastPage = 1;
    int total = 0;
    std::optional<int> heldPage;
    void release();
    void serveUnreadCount(const QJsonValue& count);
    // The list requests' query texts, as sent.
    QStringList listQueries() const;
    int requestCount(const QString& path) const;
    // Lets queued work and loopback replies run for a while.
    static void settle();
    bool spin(const std::function<bool()>& done);
    void push(const QString& event, const QJsonValue& data);

    TestDirs dirs;
    SocketHarness socket;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<BaseAPIService> api;
    std::unique_ptr<ProviderContainer> container;
    std::vector<ProviderSubscription> subscriptions;
    QList<NotificationItem> handedOn;

private:
    FakeHttpReply pageReply(int page) const;
    QList<QPointer<FakeHttpResponder>> held_;
    QList<int> heldPages_;
};
