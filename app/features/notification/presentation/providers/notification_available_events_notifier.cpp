/*
 * Fetches the available event kinds from the repository and turns its success-or-failure result
 * into what an async notifier's build gives: a list or an exception.
 */
#include "features/notification/presentation/providers/notification_available_events_notifier.h"

#include "core/types/result.h"
#include "features/notification/presentation/providers/notification_providers.h"

QCoro::Task<QList<NotificationEvent>> NotificationAvailableEventsNotifier::build(Ref& ref) {
    const std::shared_ptr<NotificationRepository> repository =
        ref.watch(notificationRepositoryProvider);
    QCoro::Task<Result<QList<NotificationEvent>>> loading = repository->getAvailableEvents();
    const Result<QList<NotificationEvent>> result = co_await loading;
    if (const auto* success = result.success()) {
        const QList<NotificationEvent> events = success->data;
        co_return events;
    }
    // The return type has room for a list only, so a failure leaves as an exception that carries
    // its message.
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProvider<NotificationAvailableEventsNotifier>
    notificationAvailableEventsProvider({.name = "notificationAvailableEvents"});
