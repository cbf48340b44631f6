/*
 * Sends the two cleanup requests of a conversation, one for a span of time and one for a retention
 * period. Both follow the same path: build the body, log it, post it to an address made from the
 * slug, log the response, then judge the status. Times are turned into wall time of the stored
 * zone before they are sent.
 */
#include "features/ask/data/datasources/cleanup_remote_data_source.h"

#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ask {

namespace {

// Compact form keeps the payload on one line of the log.
QString cleanupJsonText(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

CleanupRemoteDataSourceImpl::CleanupRemoteDataSourceImpl(BaseAPIService& service,
                                                         QTimeZone localZone)
    : BaseAPIRepo(service), localZone_(std::move(localZone)) {
}

QString CleanupRemoteDataSourceImpl::formatDateTime(const QDateTime& time, const QTimeZone& zone) {
    // The zone decides the text, and possibly the day: 23:30 UTC on 1 March becomes "01:30:00" on
    // 2 March in a zone two hours ahead. Fractions of a second are cut off.
    return time.toTimeZone(zone).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QCoro::Task<Result<bool>>
CleanupRemoteDataSourceImpl::clearMessagesByTime(QDateTime from, QString slug, QDateTime to) {
    try {
        // Both ends use the same zone, because the text does not say which zone it is in.
        const QJsonObject body{{QStringLiteral("from"), formatDateTime(from, localZone_)},
                               {QStringLiteral("to"), formatDateTime(to, localZone_)}};
        devLogAs<CleanupRemoteDataSourceImpl>(
            QStringLiteral("Cleanup clear-by-time payload: %1 (slug=%2)")
                .arg(cleanupJsonText(body), slug));
        QCoro::Task<HttpResponse> request = post(ApiConstants::conversationClearByTime(slug), body);
        const HttpResponse response = co_await request;
        // Logged before the status is judged, so that a refused request leaves its reply in the
        // log too.
        devLogAs<CleanupRemoteDataSourceImpl>(QStringLiteral("Cleanup clear-by-time response: ") +
                                              response.bodyText());
        if (response.statusCode != 200 && response.statusCode != 201) {
            co_return Failure{QString::fromLatin1(clearFailed)};
        }
        // The reply's body is not read; true means that the server answered with 200 or 201.
        co_return Success<bool>{true};
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        co_return Failure{ExceptionHandler::handleException(error), error};
    }
}

QCoro::Task<Result<bool>> CleanupRemoteDataSourceImpl::setRetention(int retentionDays,
                                                                    QString slug) {
    try {
        // The days go out as a JSON number, so 30 gives {"retention_days":30}; the slug is part of
        // the address only.
        const QJsonObject body{{QStringLiteral("retention_days"), retentionDays}};
        devLogAs<CleanupRemoteDataSourceImpl>(
            QStringLiteral("Cleanup retention payload: %1 (slug=%2)")
                .arg(cleanupJsonText(body), slug));
        QCoro::Task<HttpResponse> request = post(ApiConstants::conversationRetention(slug), body);
        const HttpResponse response = co_await request;
        devLogAs<CleanupRemoteDataSourceImpl>(QStringLiteral("Cleanup retention response: ") +
                                              response.bodyText());
        if (response.statusCode != 200 && response.statusCode != 201) {
            co_return Failure{QString::fromLatin1(retentionFailed)};
        }
        co_return Success<bool>{true};
    } catch (...) {
        // The exception travels with its text, whereas a bad status gives a Failure with the fixed
        // text alone.
        const std::exception_ptr error = std::current_exception();
        co_return Failure{ExceptionHandler::handleException(error), error};
    }
}

} // namespace ask
