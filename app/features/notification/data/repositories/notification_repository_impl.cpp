/*
 * Fetches through the data source and hands the answers to the domain side as entities. Each
 * method is a coroutine of the same form: copy the shared pointer, start the call, await it, then
 * pass the result on. The page and the event list are converted with toEntity, while the count and
 * the two mark calls return the result unchanged.
 */
#include "features/notification/data/repositories/notification_repository_impl.h"

NotificationRepositoryImpl::NotificationRepositoryImpl(
    std::shared_ptr<NotificationRemoteDataSource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<PaginatedNotifications>>
NotificationRepositoryImpl::getNotifications(QStringList events, int page, int perPage) {
    // The local copy lives in the coroutine frame, so the data source outlives the suspension even
    // if this repository is destroyed meanwhile. Nothing after the co_await touches a member.
    const std::shared_ptr<NotificationRemoteDataSource> remote = remote_;
    QCoro::Task<Result<NotificationPageModel>> fetching =
        remote->getNotifications(std::move(events), page, perPage);
    const Result<NotificationPageModel> result = co_await fetching;
    if (const auto* success = result.success()) {
        co_return Success<PaginatedNotifications>{success->data.toEntity()};
    }
    // A Failure carries no payload type, so it is rebuilt from the message to fit this method's
    // different Result type.
    co_return Failure{result.failure()->message};
}

QCoro::Task<Result<int>> NotificationRepositoryImpl::getUnreadCount() {
    const std::shared_ptr<NotificationRemoteDataSource> remote = remote_;
    QCoro::Task<Result<int>> fetching = remote->getUnreadCount();
    const Result<int> result = co_await fetching;
    co_return result;
}

QCoro::Task<Result<void>> NotificationRepositoryImpl::markAsRead(QString id) {
    const std::shared_ptr<NotificationRemoteDataSource> remote = remote_;
    QCoro::Task<Result<void>> marking = remote->markAsRead(std::move(id));
    const Result<void> result = co_await marking;
    co_return result;
}

QCoro::Task<Result<void>> NotificationRepositoryImpl::markAllAsRead() {
    const std::shared_ptr<NotificationRemoteDataSource> remote = remote_;
    QCoro::Task<Result<void>> marking = remote->markAllAsRead();
    const Result<void> result = co_await marking;
    co_return result;
}

QCoro::Task<Result<QList<NotificationEvent>>> NotificationRepositoryImpl::getAvailableEvents() {
    const std::shared_ptr<NotificationRemoteDataSource> remote = remote_;
    QCoro::Task<Result<QList<NotificationEventModel>>> fetching = remote->getAvailableEvents();
    const Result<QList<NotificationEventModel>> result = co_await fetching;
    if (const auto* success = result.success()) {
        QList<NotificationEvent> events;
        // Reserved up front because the result has one entity per model, in the same order.
        events.reserve(success->data.size());
        for (const NotificationEventModel& model : success->data) {
            events.append(model.toEntity());
        }
        co_return Success<QList<NotificationEvent>>{std::move(events)};
    }
    co_return Failure{result.failure()->message};
}
