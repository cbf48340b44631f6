/*
 * Forwards each request of the push handling to the static functions of NotificationUtils and
 * awaits it, so completion and exceptions pass back to the caller.
 */
#include "shared/notifications/notification_desktop_layer.h"

#include "shared/notifications/notification_utils.h"

QCoro::Task<void> NotificationDesktopLayer::initialize() {
    QCoro::Task<void> initializing = NotificationUtils::initialize();
    co_await initializing;
}

QCoro::Task<void> NotificationDesktopLayer::showNotificationWithActions(QString body,
                                                                        QJsonObject payload,
                                                                        QString title,
                                                                        QString imageUrl) {
    std::optional<QString> image;
    // An empty URL stands for no picture on this side, while NotificationUtils is given an empty
    // optional for it.
    if (!imageUrl.isEmpty()) {
        image = std::move(imageUrl);
    }
    QCoro::Task<void> showing = NotificationUtils::showNotificationWithActions(
        std::move(body), std::move(payload), std::move(title), std::move(image));
    co_await showing;
}

QCoro::Task<void> NotificationDesktopLayer::cancelForPushId(QString pushId) {
    QCoro::Task<void> cancelling = NotificationUtils::cancelForPushId(std::move(pushId));
    co_await cancelling;
}

// Each call hands over a new layer; the class adds no state of its own to carry over from an
// earlier one.
void NotificationDesktopLayer::install() {
    DesktopNotifications::install(std::make_shared<NotificationDesktopLayer>());
}
