#pragma once

#include "features/notification/domain/entities/notification_item.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"

#include <QCoroTask>
#include <QList>

// The event kinds the server offers for the filter, in its order; fetched once per container
// and kept, a failure included.
class NotificationAvailableEventsNotifier : public AsyncNotifier<QList<NotificationEvent>> {
protected:
    QCoro::Task<QList<NotificationEvent>> build(Ref& ref) override;
};

extern const AsyncNotifierProvider<NotificationAvailableEventsNotifier>
    notificationAvailableEventsProvider;
