/*
 * Keeps the process-wide notification service in one slot that is filled on first use and can be
 * replaced.
 */
#include "shared/notifications/local_notification_service.h"

#include "shared/notifications/freedesktop_notification_service.h"

namespace {

std::shared_ptr<LocalNotificationService>& notificationServiceSlot() {
    static std::shared_ptr<LocalNotificationService> current;
    return current;
}

} // namespace

std::shared_ptr<LocalNotificationService> LocalNotificationService::installed() {
    std::shared_ptr<LocalNotificationService>& current = notificationServiceSlot();
    // Also reached after a null was installed. Callers share ownership, so a service replaced
    // while in use lives until they let go.
    if (!current) {
        current = std::make_shared<FreedesktopNotificationService>();
    }
    return current;
}

void LocalNotificationService::install(std::shared_ptr<LocalNotificationService> service) {
    notificationServiceSlot() = std::move(service);
}
