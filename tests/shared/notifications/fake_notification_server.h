/*
 * Plays the desktop's notification server on a test bus: D-Bus calls arrive in the Notify and
 * CloseNotification slots and are stored for the test to inspect, while click() and closed() send
 * signals the other way. It has to be registered on a connection with its slots and signals
 * exported, and it then appears under the interface named in the class info.
 */
#pragma once

#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A notification server on a test bus: records Notify and CloseNotification calls and
// sends the server's signals on request.
class FakeNotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct NotifyCall {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };

    QList<NotifyCall> notifyCalls;
    QList<uint> closeCalls;
    // While set, Notify answers with an error and records nothing.
    bool refuse = false;
    uint nextId = 41;

    void click(uint id) { emit ActionInvoked(id, QStringLiteral("default")); }
    void closed(uint id) { emit NotificationClosed(id, 2); }

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout) {
        if (refuse) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not now"));
            // The error reply has already been sent, so this value doesn't reach the caller.
            return 0;
        }
        notifyCalls.append(
            {appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
        // A replacement keeps its id and uses up no new one: calls with 0, 41 and 0 are answered
        // with 41, 41 and 42.
        return replacesId != 0 ? replacesId : nextId++;
    }
    void CloseNotification(uint id) { closeCalls.append(id); }

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);
};
