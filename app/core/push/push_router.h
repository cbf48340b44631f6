#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

class DesktopNotifications;
class SharedPrefUtils;

// Turns one received push into a desktop notification: call pushes raise or withdraw
// an "Incoming call" notification, backend pushes show their title, body and avatar,
// anything else is ignored.
class PushRouter {
public:
    // Title of a backend push that has none.
    static QString fallbackTitle() { return QStringLiteral("my Velmora App"); }

    // Null `notifications`: the installed layer at the time of each push. Empty
    // `isAppInForeground`: the application is active. Null `prefs`: the process-wide store.
    explicit PushRouter(std::shared_ptr<DesktopNotifications> notifications = nullptr,
                        std::function<bool()> isAppInForeground = {},
                        std::shared_ptr<SharedPrefUtils> prefs = nullptr);

    // Routes a push; showing is not awaited. `ignoredLogPrefix` starts the log line of
    // a payload that is neither a call nor a backend push.
    void route(const QJsonObject& payload, const QString& ignoredLogPrefix) const;
    // Withdraws the notification of an ended call, or shows an incoming one while the
    // app is in the background.
    QCoro::Task<void> handleCallPush(QJsonObject payload) const;

    std::shared_ptr<DesktopNotifications> notifications() const;

private:
    bool appInForeground() const;

    std::shared_ptr<DesktopNotifications> notifications_;
    std::function<bool()> isAppInForeground_;
    std::shared_ptr<SharedPrefUtils> prefs_;
};

// The payload for log lines: its id and event type only.
QString pushPayloadText(const QJsonObject& payload);
