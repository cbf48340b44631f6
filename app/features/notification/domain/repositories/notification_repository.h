#pragma once

#include "core/types/result.h"
#include "features/notification/domain/entities/notification_item.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

// The notification endpoints as the list state uses them; never throws.
class NotificationRepository {
public:
    static constexpr int pageSize = 30;

    virtual ~NotificationRepository() = default;

    // `events`: backend event names, empty for every kind; pages count from 1.
    virtual QCoro::Task<Result<PaginatedNotifications>>
    getNotifications(QStringList events, int page, int perPage = pageSize) = 0;
    virtual QCoro::Task<Result<int>> getUnreadCount() = 0;
    virtual QCoro::Task<Result<void>> markAsRead(QString id) = 0;
    virtual QCoro::Task<Result<void>> markAllAsRead() = 0;
    virtual QCoro::Task<Result<QList<NotificationEvent>>> getAvailableEvents() = 0;
};
