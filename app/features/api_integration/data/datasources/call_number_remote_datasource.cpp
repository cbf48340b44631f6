/*
 * Lists, creates and updates call numbers over the "/call-numbers" API and turns the replies into
 * entities through CallNumberModel. A call is put together from a send lambda, which makes the
 * request, and a read lambda, which turns the reply into a value; remoteCall runs the pair and
 * yields the Result. Create and update share saveCallNumber, where the presence of an id picks the
 * path.
 */
#include "features/api_integration/data/datasources/call_number_remote_datasource.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/json_fields.h"
#include "features/api_integration/data/models/call_number_model.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

constexpr RemoteCallLog kCallNumberCall{.log = devLoggerOf<CallNumberRemoteDatasource>(),
                                        .refused = "{call} error: {message}",
                                        .caught = "{call} error: {message}"};
// The same logger that remoteCall gets, for the success lines the read lambdas write themselves.
constexpr DevLogger kCallNumberLog = kCallNumberCall.log;
constexpr char kCallNumbersPath[] = "/call-numbers";

// The reply body as an object. A null or undefined body gives an object without members, which the
// list reads as no rows and a save refuses for want of "data"; an array, string or number throws
// JsonShapeError.
QJsonObject callNumberReply(const HttpResponse& response) {
    if (response.data.isNull() || response.data.isUndefined()) {
        return QJsonObject();
    }
    if (!response.data.isObject()) {
        throw JsonShapeError("the call numbers reply is not an object");
    }
    return response.data.toObject();
}

} // namespace

QCoro::Task<Result<QList<CallNumber>>> CallNumberRemoteDatasource::getCallNumbers() {
    // The lambda holds `this`, so the datasource must outlive the call.
    RemoteSend send = [this] { return get(QString::fromLatin1(kCallNumbersPath)); };
    RemoteRead<QList<CallNumber>> read = [](const HttpResponse& response) {
        const QJsonArray rows =
            json_fields::strictArray(callNumberReply(response), QStringLiteral("data"))
                .value_or(QJsonArray());
        QList<CallNumber> numbers;
        for (const QJsonObject& row : json_fields::objectElements(rows)) {
            CallNumber number = CallNumberModel::fromJson(row).toEntity();
            // An update addresses a number by its id, so a row without one could not be saved
            // again. Of rows with the ids "a", "" and "b" two are kept, and the count logged below
            // is 2.
            if (!number.id.isEmpty()) {
                numbers.append(std::move(number));
            }
        }
        kCallNumberLog(QStringLiteral("Call numbers fetched: ") + QString::number(numbers.size()));
        return numbers;
    };
    QCoro::Task<Result<QList<CallNumber>>> call = remoteCall<QList<CallNumber>>(
        kCallNumberCall, QStringLiteral("Fetch call numbers"), std::move(send), statusSuccessful,
        Refusal(unexpectedErrorKey), std::move(read));
    const Result<QList<CallNumber>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<CallNumber>>
CallNumberRemoteDatasource::createCallNumber(CallNumberDraft draft) {
    QCoro::Task<Result<CallNumber>> call =
        saveCallNumber(QStringLiteral("create"), std::nullopt, std::move(draft));
    const Result<CallNumber> result = co_await call;
    co_return result;
}

QCoro::Task<Result<CallNumber>> CallNumberRemoteDatasource::updateCallNumber(CallNumberDraft draft,
                                                                             QString id) {
    // An update is a POST as well, sent to the path of this one number; the id travels in the path
    // and is not part of the body.
    QCoro::Task<Result<CallNumber>> call =
        saveCallNumber(QStringLiteral("update"), std::move(id), std::move(draft));
    const Result<CallNumber> result = co_await call;
    co_return result;
}

QCoro::Task<Result<CallNumber>>
CallNumberRemoteDatasource::saveCallNumber(QString action, std::optional<QString> id,
                                           CallNumberDraft draft) {
    const HttpBody body =
        HttpBody::fromBytes(CallNumberModel::draftToJson(draft).toJsonBytes(), "application/json");
    // The path is built inside the send: an id the encoder refuses fails this call only.
    RemoteSend send = [this, id, body] {
        // The choice rests on whether `id` holds a value, not on its text.
        return post(id ? ApiConstants::callNumberById(*id) : QString::fromLatin1(kCallNumbersPath),
                    body);
    };
    RemoteRead<CallNumber> read = [action](const HttpResponse& response) {
        const QJsonValue data = callNumberReply(response).value(QStringLiteral("data"));
        // A save has to answer with the stored number: without a "data" object the reply is
        // refused, so the caller does not get a blank CallNumber as a success.
        if (!data.isObject()) {
            throw RefusedReply{QString::fromLatin1(unexpectedErrorKey),
                               "{call}: no data in response"};
        }
        CallNumber number = CallNumberModel::fromJson(data.toObject()).toEntity();
        kCallNumberLog(QStringLiteral("Call number ") + action + " OK");
        return number;
    };
    QCoro::Task<Result<CallNumber>> call = remoteCall<CallNumber>(
        kCallNumberCall, QStringLiteral("Call number ") + action, std::move(send), statusSuccessful,
        Refusal(unexpectedErrorKey), std::move(read));
    const Result<CallNumber> result = co_await call;
    co_return result;
}
