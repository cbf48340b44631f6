#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <memory>

// The desktop-notification layer the push handling shows its notifications through.
// The app's notification utilities install the real one at start-up; until then the
// stand-in only logs that nothing was shown.
class DesktopNotifications {
public:
    virtual ~DesktopNotifications() = default;

    // Prepares the system service; awaited before a push is shown from outside the UI.
    virtual QCoro::Task<void> initialize() = 0;
    // Shows one notification; `payload` comes back when the user clicks it.
    virtual QCoro::Task<void> showNotificationWithActions(QString body, QJsonObject payload,
                                                          QString title, QString imageUrl) = 0;
    // Withdraws the notification shown for a payload with this `id`.
    virtual QCoro::Task<void> cancelForPushId(QString pushId) = 0;

    // The process-wide layer (the stand-in until install()).
    static std::shared_ptr<DesktopNotifications> installed();
    // Null goes back to the stand-in.
    static void install(std::shared_ptr<DesktopNotifications> notifications);
};
