/*
 * Runs the three Google Calendar requests through remoteCall, which gets a request lambda, a
 * status check, a fallback text and a reader for the reply. The status call takes a reply of
 * another status as an answer, while the other two ask for statusOk. The reader then turns the
 * reply into the model or the address, and disconnect reads nothing from it.
 */
#include "features/calendar/data/datasources/google_calendar_remote_datasource.h"

#include "base_repositories/api/remote_call.h"

#include <QJsonObject>

namespace {

constexpr RemoteCallLog kGoogleCalendarCall{.log = devLoggerOf<GoogleCalendarRemoteDatasource>()};

} // namespace

QCoro::Task<Result<GoogleCalendarConnectionModel>> GoogleCalendarRemoteDatasource::getStatus() {
    QCoro::Task<Result<GoogleCalendarConnectionModel>> call =
        remoteCall<GoogleCalendarConnectionModel>(
            kGoogleCalendarCall, QStringLiteral("getStatus"),
            [this] { return get(QStringLiteral("/calendar/integrations/status")); }, anyStatus,
            kFailedText,
            [](const HttpResponse& response) {
                // A 404 that reaches this reader becomes a success holding the default model: flag
                // false, no email. Its body is not parsed.
                if (response.statusCode != 200) {
                    return GoogleCalendarConnectionModel();
                }
                return GoogleCalendarConnectionModel::fromStatusJson(response.data);
            });
    co_return co_await call;
}

QCoro::Task<Result<QString>> GoogleCalendarRemoteDatasource::getConnectUrl() {
    QCoro::Task<Result<QString>> call = remoteCall<QString>(
        kGoogleCalendarCall, QStringLiteral("getConnectUrl"),
        [this] { return get(QStringLiteral("/calendar/google/connect")); }, statusOk, kFailedText,
        [](const HttpResponse& response) {
            const QJsonValue url = response.data.toObject().value(QStringLiteral("auth_url"));
            // A missing key, a non-string value and an empty string all end in RefusedReply, so a
            // successful result carries a non-empty address.
            if (!url.isString() || url.toString().isEmpty()) {
                throw RefusedReply{QString::fromLatin1(kFailedText)};
            }
            return url.toString();
        });
    co_return co_await call;
}

QCoro::Task<Result<void>> GoogleCalendarRemoteDatasource::disconnect() {
    QCoro::Task<Result<void>> call = remoteCall<void>(
        kGoogleCalendarCall, QStringLiteral("disconnect"),
        [this] { return post(QStringLiteral("/calendar/google/disconnect")); }, statusOk,
        kFailedText, readNothing);
    co_return co_await call;
}
