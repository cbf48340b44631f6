/*
 * Holds one process-wide pointer to the notification layer and falls back to a logging
 * implementation while it is null. installed() creates that fallback when first needed and keeps
 * it in the slot, and install() overwrites the slot. A caller that kept an earlier pointer goes on
 * using the earlier object.
 */
#include "core/push/desktop_notifications.h"

#include "core/logging/dev_log.h"

namespace {

const QString kDesktopNotificationsLogName = QStringLiteral("PushyService");

// Until the notification utilities exist nothing reaches the desktop; say so.
class UnavailableDesktopNotifications final : public DesktopNotifications {
public:
    QCoro::Task<void> initialize() override { co_return; }
    QCoro::Task<void> showNotificationWithActions(QString, QJsonObject, QString title,
                                                  QString) override {
        devLog(QStringLiteral("desktop notifications not available — not shown: ") + title,
               kDesktopNotificationsLogName);
        co_return;
    }
    QCoro::Task<void> cancelForPushId(QString pushId) override {
        devLog(QStringLiteral("desktop notifications not available — nothing to cancel for ") +
                   pushId,
               kDesktopNotificationsLogName);
        co_return;
    }
};

// Returned by reference so that both installed() and install() can assign to it.
std::shared_ptr<DesktopNotifications>& slot() {
    static std::shared_ptr<DesktopNotifications> current;
    return current;
}

} // namespace

std::shared_ptr<DesktopNotifications> DesktopNotifications::installed() {
    std::shared_ptr<DesktopNotifications>& current = slot();
    // True on first use and again after install() was given null; storing the fallback makes later
    // calls return the same object.
    if (!current) {
        current = std::make_shared<UnavailableDesktopNotifications>();
    }
    return current;
}

void DesktopNotifications::install(std::shared_ptr<DesktopNotifications> notifications) {
    slot() = std::move(notifications);
}
