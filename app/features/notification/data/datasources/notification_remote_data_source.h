#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/notification/domain/notification_model.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// The notification endpoints; every call gives a Result and never throws.
class NotificationRemoteDataSource {
public:
    virtual ~NotificationRemoteDataSource() = default;

    virtual QCoro::Task<Result<NotificationPageModel>> getNotifications(QStringList events,
                                                                        int page, int perPage) = 0;
    virtual QCoro::Task<Result<int>> getUnreadCount() = 0;
    virtual QCoro::Task<Result<void>> markAsRead(QString id) = 0;
    virtual QCoro::Task<Result<void>> markAllAsRead() = 0;
    virtual QCoro::Task<Result<QList<NotificationEventModel>>> getAvailableEvents() = 0;
};

// Over the shared API client. Only the statuses each call names are successes; another
// status that arrives gives the call's fixed text, and anything thrown while sending or
// reading gives ExceptionHandler's text and one log line.
class NotificationRemoteDataSourceImpl : public BaseAPIRepo, public NotificationRemoteDataSource {
public:
    static constexpr char logName[] = "NotificationRemoteDataSource";
    static constexpr char listPath[] = "/notification/list";
    static constexpr char unreadCountPath[] = "/notification/unread-count";
    static constexpr char readAllPath[] = "/notification/read-all";
    static constexpr char availableEventsPath[] = "/notification/available-events";

    static constexpr char fetchNotificationsFailed[] = "Failed to fetch notifications";
    static constexpr char fetchUnreadCountFailed[] = "Failed to fetch unread count";
    static constexpr char markReadFailed[] = "Failed to mark notification as read";
    static constexpr char markAllReadFailed[] = "Failed to mark all notifications as read";
    static constexpr char fetchEventsFailed[] = "Failed to fetch available notification events";

    explicit NotificationRemoteDataSourceImpl(BaseAPIService& service);

    QCoro::Task<Result<NotificationPageModel>> getNotifications(QStringList events, int page,
                                                                int perPage) override;
    QCoro::Task<Result<int>> getUnreadCount() override;
    QCoro::Task<Result<void>> markAsRead(QString id) override;
    QCoro::Task<Result<void>> markAllAsRead() override;
    QCoro::Task<Result<QList<NotificationEventModel>>> getAvailableEvents() override;

    // The rows of a list reply: the body when it is a list, else its `data` list, its
    // `data.data` list or its `notifications` list; another shape gives none (logged).
    static QJsonArray extractList(const QJsonValue& body);
    // The list page as the backend reads it: `page`, `per_page`, then one `event[]` per
    // event in order (none when there are none).
    static QString listPathFor(const QStringList& events, int page, int perPage);
    // An integer, a number cut to its whole part, a text holding an integer; else 0.
    static int readInt(const QJsonValue& value);
};
