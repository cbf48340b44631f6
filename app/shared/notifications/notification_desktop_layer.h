#pragma once

#include "core/push/desktop_notifications.h"

// The push handling's notification layer over NotificationUtils.
class NotificationDesktopLayer final : public DesktopNotifications {
public:
    QCoro::Task<void> initialize() override;
    QCoro::Task<void> showNotificationWithActions(QString body, QJsonObject payload, QString title,
                                                  QString imageUrl) override;
    QCoro::Task<void> cancelForPushId(QString pushId) override;

    // Makes it the layer push shows its notifications through.
    static void install();
};
