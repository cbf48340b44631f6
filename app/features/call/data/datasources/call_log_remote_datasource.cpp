/*
 * Fetches call history pages and single call details and turns the JSON into entities.
 * getCallLogs() builds the query with historyQuery(), sends it and leaves the reply to readPage(),
 * while getCallDetail() reads its reply itself. A reply of the wrong shape throws
 * CallLogFormatError, and callers have to expect that as well as errors from the request.
 */
#include "features/call/data/datasources/call_log_remote_datasource.h"

#include "base_repositories/api/http_response.h"
#include "core/constants/api_constants.h"
#include "features/call/data/models/call_log_models.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

CallLogRemoteDatasource::CallLogRemoteDatasource(BaseAPIService& service) : BaseAPIRepo(service) {
}

// The order is fixed: limit 20, offset 40, search "ann" and peer "7" give limit, offset, search,
// peer_id. An empty search or peer is left out rather than sent blank.
QList<QPair<QString, QString>> CallLogRemoteDatasource::historyQuery(int limit, qint64 offset,
                                                                     const QString& peerId,
                                                                     const QString& search) {
    QList<QPair<QString, QString>> items{{QStringLiteral("limit"), QString::number(limit)},
                                         {QStringLiteral("offset"), QString::number(offset)}};
    if (!search.isEmpty()) {
        items.append({QStringLiteral("search"), search});
    }
    if (!peerId.isEmpty()) {
        items.append({QStringLiteral("peer_id"), peerId});
    }
    return items;
}

CallLogPage CallLogRemoteDatasource::readPage(const QJsonValue& body, qint64 requestedOffset) {
    const QJsonValue data = body.toObject().value(QLatin1String("data"));
    // A cut, garbled or null answer fails the page rather than reading as no calls.
    if (!body.isObject() || !(data.isArray() || data.isUndefined())) {
        throw CallLogFormatError("call history: the reply holds no list");
    }
    // An object without a `data` key passes the check above and gives an empty page here, while a
    // `data` of null has already thrown.
    const QJsonArray rows = data.toArray();
    CallLogPage page;
    page.entries.reserve(rows.size());
    // One clock is shared by the rows of a page and passed to each conversion.
    CallLogLocalTimes clock;
    for (const QJsonValue& row : rows) {
        if (row.isObject()) {
            page.entries.append(CallLogModel::fromJson(row.toObject()).toEntity(clock));
        }
    }
    // The count is of the reply's list, skipped items included, as the server pages it.
    page.meta = OffsetMeta::from(body, requestedOffset, rows.size());
    return page;
}

QCoro::Task<CallLogPage> CallLogRemoteDatasource::getCallLogs(int limit, qint64 offset,
                                                              QString peerId, QString search) {
    // A query string keeps the order; a parameter map would sort the keys.
    QByteArray encoded;
    // Keys and values are encoded separately, before the separators are added, so a search for
    // "a&b" is sent as a%26b and does not split into two parameters.
    for (const auto& [key, value] : historyQuery(limit, offset, peerId, search)) {
        if (!encoded.isEmpty()) {
            encoded += '&';
        }
        encoded += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    QCoro::Task<HttpResponse> request =
        get(QString::fromLatin1(historyPath) + QLatin1Char('?') + QString::fromLatin1(encoded));
    const HttpResponse response = co_await request;
    co_return readPage(response.data, offset);
}

QCoro::Task<CallDetail> CallLogRemoteDatasource::getCallDetail(QString callId) {
    QCoro::Task<HttpResponse> request = get(ApiConstants::callHistoryById(callId));
    const HttpResponse response = co_await request;
    const QJsonValue data = response.data.toObject().value(QLatin1String("data"));
    // Stricter than the history: a missing `data` throws as well, since there is no empty form of
    // a single call to return.
    if (!data.isObject()) {
        throw CallLogFormatError("call detail " + callId.toStdString() +
                                 ": body has no data object");
    }
    co_return CallDetailModel::fromJson(data.toObject()).toEntity();
}
