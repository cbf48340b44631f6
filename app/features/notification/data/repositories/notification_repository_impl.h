/*
 * Declares the repository that stands between the notification domain and its remote data source,
 * adding no cache or state besides the pointer to that source.
 */
#pragma once

#include "features/notification/data/datasources/notification_remote_data_source.h"
#include "features/notification/domain/repositories/notification_repository.h"

#include <memory>

// Turns the data source's models into the list's values; failures pass with their text.
class NotificationRepositoryImpl : public NotificationRepository {
public:
    explicit NotificationRepositoryImpl(std::shared_ptr<NotificationRemoteDataSource> remote);

    // The default for perPage applies to calls made through this type; a call through the base
    // uses the base's own default.
    QCoro::Task<Result<PaginatedNotifications>> getNotifications(QStringList events, int page,
                                                                 int perPage = pageSize) override;
    QCoro::Task<Result<int>> getUnreadCount() override;
    QCoro::Task<Result<void>> markAsRead(QString id) override;
    QCoro::Task<Result<void>> markAllAsRead() override;
    QCoro::Task<Result<QList<NotificationEvent>>> getAvailableEvents() override;

private:
    // Shared ownership, because running calls keep their own copy.
    std::shared_ptr<NotificationRemoteDataSource> remote_;
};
