#pragma once

#include "core/socket/channel_subscription_slot.h"
#include "features/notification/domain/repositories/notification_repository.h"
#include "features/notification/presentation/providers/notification_list_state.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ProviderContainer;
class ReverbService;

// The signed-in user's notifications: pages of the list, marking read, the unread count,
// and the two events of the user's private channel (a new notification goes on top and
// to the new-notification callback; a new count replaces the badge's).
class NotificationListNotifier : public Notifier<NotificationListState> {
public:
    static constexpr char logName[] = "NotificationListNotifier";
    static constexpr char createdEvent[] = "NotificationCreated";
    static constexpr char unreadCountEvent[] = "NotificationUnreadCountUpdated";

    using NewNotificationCallback = std::function<void(const NotificationItem&)>;

    explicit NotificationListNotifier(NewNotificationCallback onNewNotification = {});
    ~NotificationListNotifier() override;

    // The first page of the selected events. Dropped while a first page is loading; while
    // a further page is loading it is kept and runs once that page ends (whose rows are
    // then dropped), so a filter changed meanwhile still applies. A silent load shows
    // neither its progress nor its failure.
    QCoro::Task<void> load(bool silent = false);
    // The next page, merged into the list; only while nothing loads, more is known to be
    // there and no page error stands.
    QCoro::Task<void> loadMore();
    // Clears a page error and loads the page again.
    QCoro::Task<void> retryLoadMore();
    // Turns the item read once the backend confirms; one request per id at a time.
    QCoro::Task<void> markAsRead(QString id);
    QCoro::Task<void> markAllAsRead();
    QCoro::Task<void> loadUnreadCount();

    // Binds the two events on the user's private channel; a second call while bound (or
    // binding) does nothing. A failed subscription fails the call and binds nothing.
    QCoro::Task<void> subscribeToSocket(std::shared_ptr<ReverbService> service, QString userId);
    void unsubscribeFromSocket();
    // Where new socket notifications go when the maker gave no callback: the socket bootstrap
    // hands them to the pop-ups, which the provider cannot reach when it makes this notifier.
    void setOnNewNotification(NewNotificationCallback onNewNotification) {
        onNewNotification_ = std::move(onNewNotification);
    }
    bool hasOnNewNotification() const { return static_cast<bool>(onNewNotification_); }
    // Alive until the provider lets this notifier go; for owners that outlive a call.
    LifetimeToken lifetime() const { return guard(); }

    // The existing items, then the incoming ones replacing those of the same id, items
    // without an id left out, newest first.
    static QList<NotificationItem> mergeAndSortDesc(const QList<NotificationItem>& existing,
                                                    const QList<NotificationItem>& incoming);
    // The object a socket event carries: its `notification` object, else its `data`
    // object, else itself; nothing for data that is no object.
    static std::optional<QJsonObject> extractPayload(const QJsonValue& data);

protected:
    NotificationListState build(Ref& ref) override;

private:
    std::shared_ptr<NotificationRepository> repository();
    void update(const NotificationListStateChanges& changes);
    QStringList selectedEvents() const;
    QCoro::Task<void> runLoad(bool silent);
    void handleNotificationCreated(const QJsonValue& data);
    void handleUnreadCountUpdated(const QJsonValue& data);

    NewNotificationCallback onNewNotification_;
    std::shared_ptr<NotificationRepository> repository_;
    ProviderContainer* container_ = nullptr;
    ChannelSubscriptionSlot socket_;
    bool fetchInFlight_ = false;
    bool loadingMore_ = false;
    // A load asked for while a further page was loading: whether it may stay silent.
    std::optional<bool> pendingLoadSilent_;
    QSet<QString> markingIds_;
};
