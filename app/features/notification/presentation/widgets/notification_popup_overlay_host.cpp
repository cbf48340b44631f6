/*
 * Keeps at most one notification card floating above the application's widget, driven by
 * notificationPopupProvider. Values from the provider reach showItem, which takes down the old
 * card and wraps a new one in a PopupEntrance that place positions by hand, outside the layout.
 * User actions go the other way: close and openDetail ask the notifier to dismiss, and the card
 * leaves when the provider's new value arrives in showItem.
 */
#include "features/notification/presentation/widgets/notification_popup_overlay_host.h"

#include "core/logging/dev_log.h"
#include "core/session/app_keys.h"
#include "features/notification/presentation/providers/notification_popup_notifier.h"
#include "features/notification/presentation/utils/notification_event_filter_x.h"
#include "features/notification/presentation/widgets/notification_popup_card.h"
#include "features/notification/presentation/widgets/popup_entrance.h"
#include "features/notification/presentation/widgets/reminder_popup_card.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "utils/layout/view_insets.h"

#include <QVBoxLayout>

#include <algorithm>

NotificationPopupOverlayHost::NotificationPopupOverlayHost(ProviderContainer* container,
                                                           QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child) {
    setObjectName(QStringLiteral("notificationPopupOverlayHost"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child_) {
        layout->addWidget(child_);
    }
    connect(&ViewInsets::instance(), &ViewInsets::changed, this,
            &NotificationPopupOverlayHost::place);
    setContainer(container);
}

void NotificationPopupOverlayHost::setContainer(ProviderContainer* container) {
    // The listener is tied to this throwaway object, so deleting it drops the old container's
    // updates before the new one is followed. On the first call it is null and the delete does
    // nothing.
    delete subscription_;
    subscription_ = nullptr;
    container_ = container;
    if (!container_) {
        showItem(std::nullopt);
        return;
    }
    subscription_ = new QObject(this);
    container_->listen(
        notificationPopupProvider, subscription_,
        [this](const std::optional<NotificationItem>& item) { showItem(item); }, true);
}

void NotificationPopupOverlayHost::setOpenHandler(OpenHandler handler) {
    openHandler_ = std::move(handler);
}

PopupEntrance* NotificationPopupOverlayHost::anchor() const {
    return anchor_;
}

int NotificationPopupOverlayHost::anchorWidth(int windowWidth) {
    // A 390 px window gives 350, a 1000 px one gives 960 cut to 420, and a 30 px one gives -10
    // raised to 0.
    return std::clamp(windowWidth - 2 * kInset, 0, kMaxWidth);
}

void NotificationPopupOverlayHost::showItem(const std::optional<NotificationItem>& item) {
    // An unchanged item keeps its card, so the entrance is not restarted; an equal item whose card
    // is gone falls through and gets a new one.
    if (item == shown_ && (anchor_ || !item)) {
        return;
    }
    // A new item gets a card and an entrance of its own.
    if (anchor_) {
        anchor_->hide();
        // The change may stem from a tap inside this very card, so its callbacks, and the item
        // they captured, must survive until control is back in the event loop.
        anchor_->deleteLater();
        anchor_ = nullptr;
    }
    shown_ = item;
    if (!item || !container_) {
        return;
    }
    const QString id = item->id;
    QWidget* card = nullptr;
    if (item->type == NotificationType::calendarReminder) {
        card = new ReminderPopupCard(*item, NotificationEventFilterX::filterIcon(item->rawEvent),
                                     [this, id] { close(id); });
    } else {
        // Copied because the tap callback runs long after this call, when the referenced item may
        // have changed.
        const NotificationItem shown = *item;
        card = new NotificationPopupCard(
            *container_, shown, [this, id] { close(id); }, [this, shown] { openDetail(shown); });
    }
    anchor_ = new PopupEntrance(card, this);
    anchor_->setObjectName(QStringLiteral("notificationPopupAnchor"));
    // Positioned before it is shown, so it does not appear at a wrong spot first. The explicit
    // show is needed because a child added to a visible parent starts hidden.
    place();
    anchor_->show();
    anchor_->raise();
}

void NotificationPopupOverlayHost::place() {
    if (!anchor_) {
        return;
    }
    const int w = anchorWidth(width());
    const int h = anchor_->heightForWidth(w);
    const int bottomInset = ViewInsets::instance().safeArea().bottom();
    // Measured up from the bottom edge: with a height of 800, a safe area of 34 and a card of 100,
    // the top is 800 - 20 - 34 - 100 = 646.
    anchor_->setGeometry(kInset, height() - kInset - bottomInset - h, w, h);
}

void NotificationPopupOverlayHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
    if (anchor_) {
        anchor_->raise();
    }
}

void NotificationPopupOverlayHost::close(const QString& id) {
    if (!container_) {
        return;
    }
    QCoro::Task<void> dismissing =
        container_->read(notificationPopupProvider).dismissAndMarkRead(id);
    Q_UNUSED(dismissing);
}

void NotificationPopupOverlayHost::openDetail(const NotificationItem& item) {
    if (!container_) {
        return;
    }
    // Dismissal comes before the checks below, so an early return there still leaves the
    // notification dismissed.
    ProviderContainer& container = *container_;
    // Not awaited: the card goes at once, the request catches up.
    QCoro::Task<void> dismissing =
        container.read(notificationPopupProvider).dismissAndMarkRead(item.id);
    Q_UNUSED(dismissing);
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        devLogAs<NotificationPopupOverlayHost>(
            QStringLiteral("navigatorKey.currentContext is null — notification detail nav "
                           "skipped for id=") +
            item.id);
        return;
    }
    if (!openHandler_) {
        devLogAs<NotificationPopupOverlayHost>(
            QStringLiteral("no notification router installed — nothing opened for id=") + item.id);
        return;
    }
    openHandler_(*navigator, container, item);
}
