#pragma once

#include <optional>

#include <QDBusMessage>

#include <QPointer>

#include "shared/notifications/local_notification_service.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QVariantList>

#include <map>
#include <set>

// The desktop's notification server (org.freedesktop.Notifications on the session bus).
// Our ids map to the server's, so a notification with the same id replaces the shown one
// and can be closed. Without a session bus or a notification server nothing is shown
// (logged once); any other failure of a call is thrown.
class FreedesktopNotificationService final : public QObject, public LocalNotificationService {
    Q_OBJECT
public:
    explicit FreedesktopNotificationService(
        QDBusConnection connection = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~FreedesktopNotificationService() override;

    QCoro::Task<void> initialize(ResponseCallback onResponse) override;
    QCoro::Task<void> show(int id, QString title, QString body, LocalNotificationDetails details,
                           QString payload) override;
    QCoro::Task<void> cancel(int id) override;

    static QString serviceName() { return QStringLiteral("org.freedesktop.Notifications"); }
    static QString objectPath() { return QStringLiteral("/org/freedesktop/Notifications"); }
    static QString interfaceName() { return serviceName(); }

    // The arguments of Notify: app_name, replaces_id, app_icon, summary, body, actions,
    // hints, expire_timeout.
    static QVariantList notifyArguments(const QString& appName, uint replacesId,
                                        const QString& title, const QString& body,
                                        const LocalNotificationDetails& details);

    // The server's id of a shown notification of ours; 0 when none is shown.
    uint serverIdFor(int id) const;

private slots:
    void onActionInvoked(uint serverId, const QString& actionKey);
    void onNotificationClosed(uint serverId, uint reason);

private:
    // Sends `call` to the notification server: its reply, or nothing when no server runs.
    // Any other error is thrown.
    static QCoro::Task<std::optional<QDBusMessage>>
    callServer(QDBusMessage call, QPointer<FreedesktopNotificationService> self);
    QCoro::Task<void> closeOnServer(uint serverId);
    // Subscribes to the server's signals once; false when there is no bus.
    bool ensureSubscribed();
    void logUnavailable();
    void forgetServerId(uint serverId);

    QDBusConnection connection_;
    bool subscribed_ = false;
    bool unavailableLogged_ = false;
    ResponseCallback onResponse_;
    std::map<int, uint> serverIds_;
    QHash<uint, QString> payloads_;
    // Shows still waiting for the server's id (by our id), and those of them a cancel came
    // for: closed as soon as their id is known.
    std::multimap<int, quint64> showsInFlight_;
    std::set<quint64> cancelledShows_;
    quint64 lastShowTicket_ = 0;
};
