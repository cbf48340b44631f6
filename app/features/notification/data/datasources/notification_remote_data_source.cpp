/*
 * Fetches notifications, the unread count and the available events, and posts read marks. Each
 * request method packs a sending lambda and, where a body matters, a reading lambda, and passes
 * them to remoteCall() with a status test and a failure constant. List bodies go through
 * extractList(), which accepts several layouts, and the count goes through readInt(). Both fall
 * back to an empty value on unexpected input, so an odd body gives an empty list or zero.
 */
#include "features/notification/data/datasources/notification_remote_data_source.h"

#include "base_repositories/api/http_response.h"
#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

#include <cmath>
#include <limits>

namespace {

// Shared by every call here; the name each method passes fills {call}, as in "markAsRead failed:
// status 500".
constexpr RemoteCallLog kNotificationCall{.log = devLoggerOf<NotificationRemoteDataSourceImpl>(),
                                          .refused = "{call} failed: status {status}",
                                          .caught = "{call} failed: {message} ({error})"};
constexpr DevLogger kLog = kNotificationCall.log;

// The two read marks accept 204 as well, an answer without a body, which is why they are paired
// with readNothing.
bool statusOkOrNoContent(int status) {
    return status == 200 || status == 204;
}

// What a body is, for a log line: its kind and its key names, never its values.
QString shapeOf(const QJsonValue& body) {
    switch (body.type()) {
    case QJsonValue::Object:
        // A body with the keys total and data gives "object with keys [data, total]", as
        // QJsonObject returns its keys sorted.
        return QStringLiteral("object with keys [") +
               body.toObject().keys().join(QStringLiteral(", ")) + QLatin1Char(']');
    case QJsonValue::Array:
        return QStringLiteral("list");
    case QJsonValue::String:
        return QStringLiteral("text");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::Bool:
        return QStringLiteral("boolean");
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

} // namespace

NotificationRemoteDataSourceImpl::NotificationRemoteDataSourceImpl(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

// Tries the layouts in a fixed order: a bare list, a list under data, a list under data.data, then
// one under notifications. {"data":{"data":[a,b]}} gives two rows. An empty list counts as found
// and returns without a log line; a null body ends in the fallback.
QJsonArray NotificationRemoteDataSourceImpl::extractList(const QJsonValue& body) {
    if (body.isArray()) {
        return body.toArray();
    }
    if (body.isObject()) {
        const QJsonObject object = body.toObject();
        const QJsonValue data = object.value(QLatin1String("data"));
        if (data.isArray()) {
            return data.toArray();
        }
        if (data.isObject()) {
            const QJsonValue inner = data.toObject().value(QLatin1String("data"));
            if (inner.isArray()) {
                return inner.toArray();
            }
        }
        // Also reached when data exists but holds no list, so such a body can still supply its
        // rows here.
        const QJsonValue notifications = object.value(QLatin1String("notifications"));
        if (notifications.isArray()) {
            return notifications.toArray();
        }
    }
    kLog(QStringLiteral("Unexpected notification response shape, returning empty list. Body: ") +
         shapeOf(body));
    return QJsonArray();
}

QString NotificationRemoteDataSourceImpl::listPathFor(const QStringList& events, int page,
                                                      int perPage) {
    // Written out here: a query map would put the names in sorted order, `event[]` first.
    QString path = QString::fromLatin1(listPath) +
                   QStringLiteral("?page=%1&per_page=%2").arg(page).arg(perPage);
    // The brackets are encoded too. For page 2, 20 per page and the event "a b", the query is
    // ?page=2&per_page=20&event%5B%5D=a%20b; without events it ends after per_page.
    const QString name = QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("event[]")));
    for (const QString& event : events) {
        path += QLatin1Char('&') + name + QLatin1Char('=') +
                QString::fromLatin1(QUrl::toPercentEncoding(event));
    }
    return path;
}

// Accepts a number or a numeric string and gives 0 for everything else. 3.9 becomes 3, " 12 "
// becomes 12, while "12.5" and 3000000000 become 0.
int NotificationRemoteDataSourceImpl::readInt(const QJsonValue& value) {
    if (value.isDouble()) {
        const double number = std::trunc(value.toDouble());
        // The range must be tested before the cast, because converting a double that does not fit
        // into int is undefined behaviour.
        if (!std::isfinite(number) || number > std::numeric_limits<int>::max() ||
            number < std::numeric_limits<int>::min()) {
            return 0;
        }
        return static_cast<int>(number);
    }
    if (value.isString()) {
        bool ok = false;
        const int parsed = value.toString().trimmed().toInt(&ok);
        return ok ? parsed : 0;
    }
    return 0;
}

QCoro::Task<Result<NotificationPageModel>>
NotificationRemoteDataSourceImpl::getNotifications(QStringList events, int page, int perPage) {
    // The path is built while the lambda is created, so the lambda carries a finished string and
    // does not refer to the parameters.
    RemoteSend send = [this, path = listPathFor(events, page, perPage)] { return get(path); };
    RemoteRead<NotificationPageModel> read = [page, perPage](const HttpResponse& response) {
        const QJsonArray rows = extractList(response.data);
        NotificationPageModel model;
        model.items.reserve(rows.size());
        for (const QJsonValue& row : rows) {
            // Rows that are not objects are skipped and do not fail the page.
            if (row.isObject()) {
                model.items.append(NotificationModel::fromJson(row.toObject()));
            }
        }
        // Gets the raw row count, skipped rows included: with 20 rows of which one is a string,
        // items holds 19 and this receives 20. The requested page and size go along with the body.
        model.meta = PageMeta::from(response.data, perPage, page, rows.size());
        kLog(QStringLiteral("Fetched %1 notifications (page %2 of %3, total %4)")
                 .arg(model.items.size())
                 .arg(model.meta.currentPage)
                 .arg(model.meta.lastPage)
                 .arg(model.meta.total));
        return model;
    };
    QCoro::Task<Result<NotificationPageModel>> call = remoteCall<NotificationPageModel>(
        kNotificationCall, QStringLiteral("getNotifications"), std::move(send), statusOk,
        fetchNotificationsFailed, std::move(read));
    const Result<NotificationPageModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<int>> NotificationRemoteDataSourceImpl::getUnreadCount() {
    RemoteSend send = [this] { return get(QString::fromLatin1(unreadCountPath)); };
    RemoteRead<int> read = [](const HttpResponse& response) {
        // toObject() on anything but an object gives an empty one, so a body without data or
        // unread_count yields 0 and not a failure.
        const QJsonValue data = response.data.toObject().value(QLatin1String("data"));
        return readInt(data.toObject().value(QLatin1String("unread_count")));
    };
    QCoro::Task<Result<int>> call =
        remoteCall<int>(kNotificationCall, QStringLiteral("getUnreadCount"), std::move(send),
                        statusOk, fetchUnreadCountFailed, std::move(read));
    const Result<int> result = co_await call;
    co_return result;
}

QCoro::Task<Result<void>> NotificationRemoteDataSourceImpl::markAsRead(QString id) {
    // The id is copied into the lambda, which therefore does not depend on the parameter when it
    // is sent.
    RemoteSend send = [this, id] { return post(ApiConstants::notificationRead(id)); };
    QCoro::Task<Result<void>> call =
        remoteCall<void>(kNotificationCall, QStringLiteral("markAsRead"), std::move(send),
                         statusOkOrNoContent, markReadFailed, readNothing);
    const Result<void> result = co_await call;
    co_return result;
}

QCoro::Task<Result<void>> NotificationRemoteDataSourceImpl::markAllAsRead() {
    RemoteSend send = [this] { return post(QString::fromLatin1(readAllPath)); };
    QCoro::Task<Result<void>> call =
        remoteCall<void>(kNotificationCall, QStringLiteral("markAllAsRead"), std::move(send),
                         statusOkOrNoContent, markAllReadFailed, readNothing);
    const Result<void> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<NotificationEventModel>>>
NotificationRemoteDataSourceImpl::getAvailableEvents() {
    RemoteSend send = [this] { return get(QString::fromLatin1(availableEventsPath)); };
    RemoteRead<QList<NotificationEventModel>> read = [](const HttpResponse& response) {
        QList<NotificationEventModel> events;
        for (const QJsonValue& row : extractList(response.data)) {
            if (!row.isObject()) {
                continue;
            }
            NotificationEventModel event = NotificationEventModel::fromJson(row.toObject());
            // Rows whose event comes out empty are dropped, so callers need not handle a blank
            // one.
            if (!event.event.isEmpty()) {
                events.append(std::move(event));
            }
        }
        return events;
    };
    QCoro::Task<Result<QList<NotificationEventModel>>> call =
        remoteCall<QList<NotificationEventModel>>(
            kNotificationCall, QStringLiteral("getAvailableEvents"), std::move(send), statusOk,
            fetchEventsFailed, std::move(read));
    const Result<QList<NotificationEventModel>> result = co_await call;
    co_return result;
}
