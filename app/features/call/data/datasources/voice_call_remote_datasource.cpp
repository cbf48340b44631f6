/*
 * Sends requests to the call endpoints and turns the replies into entities, a transfer id or
 * nothing, wrapped in a Result. Apart from getPresences, an operation builds two lambdas, one that
 * sends and one that reads the reply, and hands both to remoteCall with a log prefix and the
 * generic error key. The reading lambda throws RefusedReply when the content it needs is absent.
 * getPresences loops over several requests itself, so it has its own catch and its own check that
 * the object still exists.
 */
#include "features/call/data/datasources/voice_call_remote_datasource.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/http_form_data.h"
#include "base_repositories/api/http_request_options.h"
#include "base_repositories/api/http_response.h"
#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/json_fields.h"
#include "features/call/data/models/voice_call_models.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// A call is named by the start of its failure line ("Originate error: "); the status is not
// looked at, a reply without what the call needs is refused with the generic key.
constexpr RemoteCallLog kVoiceCall{.log = devLoggerOf<VoiceCallRemoteDatasource>(),
                                   .refused = nullptr,
                                   .caught = "{call}{message}"};
// The call controls also log the error and the stack that caught it.
constexpr RemoteCallLog kVoiceTracedCall{.log = kVoiceCall.log,
                                         .refused = nullptr,
                                         .caught = kVoiceCall.caught,
                                         .caughtDetail = "{error}\n{trace}"};
constexpr DevLogger kVoiceLog = kVoiceCall.log;

// The envelope's "data" member (undefined when the body has none).
QJsonValue voiceCallData(const HttpResponse& response) {
    // toObject() gives an empty object for a body of another kind, so a list or a text body also
    // ends as undefined and no caller has to test the body first.
    return response.data.toObject().value(QLatin1String("data"));
}

} // namespace

VoiceCallRemoteDatasource::VoiceCallRemoteDatasource(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

QCoro::Task<Result<CallSession>> VoiceCallRemoteDatasource::startSession() {
    RemoteSend send = [this] {
        HttpCallOptions options;
        // The reply holds the SIP password.
        options.extra.insert(QLatin1String(HttpRequestOptions::suppressBodyLogKey), true);
        return postWithOptions(QString::fromLatin1(sessionPath), {}, std::move(options));
    };
    RemoteRead<CallSession> read = [](const HttpResponse& response) -> CallSession {
        const QJsonValue data = voiceCallData(response);
        if (!data.isObject()) {
            throw RefusedReply{QString::fromLatin1(unexpectedError),
                               "Start session: no data in response"};
        }
        CallSession session = CallSessionModel::fromJson(data.toObject());
        // The line holds the user's uuid and the expiry but leaves out the password the session
        // carries. The expiry prints as "null" when the reply had none or one that could not be
        // parsed.
        kVoiceLog(QStringLiteral("Call session started for ") + session.wazoUserUuid +
                  QStringLiteral(" (expires ") +
                  (session.expiresAt ? session.expiresAt->toString(Qt::ISODate)
                                     : QStringLiteral("null")) +
                  QLatin1Char(')'));
        return session;
    };
    // The lambdas are moved into the call, so neither may be used after this statement. The named
    // task lives in the coroutine frame until the await below has finished.
    QCoro::Task<Result<CallSession>> call =
        remoteCall<CallSession>(kVoiceCall, QStringLiteral("Start session error: "),
                                std::move(send), anyStatus, unexpectedError, std::move(read));
    Result<CallSession> result = co_await call;
    co_return result;
}

// The parameters are taken by value because the coroutine can outlive the caller's expression: a
// reference to a temporary id would dangle once an await suspends. The other operations do the
// same.
QCoro::Task<Result<OriginatedCall>> VoiceCallRemoteDatasource::originate(QString calleeUserId,
                                                                         bool video) {
    RemoteSend send = [this, calleeUserId, video] {
        HttpFormData form;
        form.addField(QStringLiteral("callee_user_id"), calleeUserId);
        // Form fields are text, so the flag travels as "1" or "0"; in the reply
        // OriginatedCallModel accepts a boolean or the number 1 for the same key.
        form.addField(QStringLiteral("is_video"),
                      video ? QStringLiteral("1") : QStringLiteral("0"));
        return post(QString::fromLatin1(originatePath), HttpBody::fromForm(std::move(form)));
    };
    RemoteRead<OriginatedCall> read = [](const HttpResponse& response) -> OriginatedCall {
        const QJsonValue data = voiceCallData(response);
        // Data of another kind yields a model with empty ids, so it meets the same refusal as an
        // object that holds neither id.
        const OriginatedCallModel model = data.isObject()
                                              ? OriginatedCallModel::fromJson(data.toObject())
                                              : OriginatedCallModel{};
        // One id is enough: a reply with call_id "15" and no dial_uri passes, and toEntity()
        // leaves the URI absent. A caller therefore has to check for the id it needs.
        if (model.callId.isEmpty() && model.dialUri.isEmpty()) {
            throw RefusedReply{QString::fromLatin1(unexpectedError),
                               "Originate: no call_id or dial_uri in response"};
        }
        kVoiceLog(QStringLiteral("Call created: id ") + model.callId + QStringLiteral(", dial ") +
                  model.dialUri + QStringLiteral(", video ") +
                  (model.isVideo ? QStringLiteral("true") : QStringLiteral("false")));
        return model.toEntity();
    };
    QCoro::Task<Result<OriginatedCall>> call =
        remoteCall<OriginatedCall>(kVoiceCall, QStringLiteral("Originate error: "), std::move(send),
                                   anyStatus, unexpectedError, std::move(read));
    Result<OriginatedCall> result = co_await call;
    co_return result;
}

QCoro::Task<Result<void>> VoiceCallRemoteDatasource::hangUp(QString callId) {
    RemoteSend send = [this, callId] { return post(ApiConstants::callHangup(callId)); };
    RemoteRead<void> read = [callId](const HttpResponse&) {
        kVoiceLog(QStringLiteral("Call hung up: ") + callId);
    };
    QCoro::Task<Result<void>> call =
        remoteCall<void>(kVoiceCall, QStringLiteral("Hang up error: "), std::move(send), anyStatus,
                         unexpectedError, std::move(read));
    Result<void> result = co_await call;
    co_return result;
}

QCoro::Task<Result<void>> VoiceCallRemoteDatasource::recordCall(CallRecordAction action,
                                                                QString callId) {
    // The action's word is worked out once and copied into both lambdas, so the URL, the success
    // line and the failure prefix name the same action.
    const QString word = callRecordActionWord(action);
    RemoteSend send = [this, callId, word] { return post(ApiConstants::callRecord(callId, word)); };
    RemoteRead<void> read = [callId, word](const HttpResponse& response) {
        kVoiceLog(QStringLiteral("Record ") + word + QStringLiteral(" on ") + callId +
                  QStringLiteral(" → ") + QString::number(response.statusCode));
    };
    QCoro::Task<Result<void>> call =
        remoteCall<void>(kVoiceTracedCall,
                         QStringLiteral("Record ") + word + QStringLiteral(" error on ") + callId +
                             QStringLiteral(": "),
                         std::move(send), anyStatus, unexpectedError, std::move(read));
    Result<void> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QString>>
VoiceCallRemoteDatasource::transfer(QString callId, CallTransferMode mode, QString targetUserId) {
    RemoteSend send = [this, callId, mode, targetUserId] {
        const QJsonObject body{{QStringLiteral("target_user_id"), targetUserId},
                               {QStringLiteral("mode"), callTransferModeWord(mode)}};
        return post(ApiConstants::callTransfer(callId), HttpBody::fromJson(body));
    };
    RemoteRead<QString> read = [callId, mode,
                                targetUserId](const HttpResponse& response) -> QString {
        // A missing "data", one of another kind, a missing id and an empty id all end as an empty
        // text here and share one refusal, because completeTransfer and cancelTransfer cannot
        // address a transfer without its id.
        const QJsonObject data = voiceCallData(response).toObject();
        const QString transferId =
            json_fields::looseText(data, QStringLiteral("transfer_id")).value_or(QString());
        if (transferId.isEmpty()) {
            throw RefusedReply{QString::fromLatin1(unexpectedError),
                               "Transfer: no transfer id in response"};
        }
        kVoiceLog(QStringLiteral("Transfer started: call ") + callId + QStringLiteral(" → ") +
                  targetUserId + QStringLiteral(" (") + callTransferModeWord(mode) +
                  QStringLiteral("), transfer ") + transferId);
        return transferId;
    };
    QCoro::Task<Result<QString>> call =
        remoteCall<QString>(kVoiceTracedCall, QStringLiteral("Transfer error: "), std::move(send),
                            anyStatus, unexpectedError, std::move(read));
    Result<QString> result = co_await call;
    co_return result;
}

// Differs from cancelTransfer only in the URL and the log texts, so a change to how one of them
// sends or fails belongs in the other as well.
QCoro::Task<Result<void>> VoiceCallRemoteDatasource::completeTransfer(QString transferId) {
    RemoteSend send = [this, transferId] {
        return post(ApiConstants::callTransferComplete(transferId));
    };
    RemoteRead<void> read = [transferId](const HttpResponse&) {
        kVoiceLog(QStringLiteral("Transfer completed: ") + transferId);
    };
    QCoro::Task<Result<void>> call =
        remoteCall<void>(kVoiceTracedCall, QStringLiteral("Complete transfer error: "),
                         std::move(send), anyStatus, unexpectedError, std::move(read));
    Result<void> result = co_await call;
    co_return result;
}

QCoro::Task<Result<void>> VoiceCallRemoteDatasource::cancelTransfer(QString transferId) {
    RemoteSend send = [this, transferId] {
        return post(ApiConstants::callTransferCancel(transferId));
    };
    RemoteRead<void> read = [transferId](const HttpResponse&) {
        kVoiceLog(QStringLiteral("Transfer cancelled: ") + transferId);
    };
    QCoro::Task<Result<void>> call =
        remoteCall<void>(kVoiceTracedCall, QStringLiteral("Cancel transfer error: "),
                         std::move(send), anyStatus, unexpectedError, std::move(read));
    Result<void> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<CallPresence>>>
VoiceCallRemoteDatasource::getPresences(QStringList userIds) {
    // An empty list answers at once; the loop would send no request either, but this way nothing
    // is logged.
    if (userIds.isEmpty()) {
        co_return Success<QList<CallPresence>>{};
    }
    // Taken before the first await, while the object still exists. It is a local of the coroutine,
    // so it can be asked after the object and lifetime_ are gone.
    const LifetimeToken alive = lifetime_.token();
    try {
        QList<CallPresence> presences;
        // Chunks go out one after another, each after the previous reply. With 250 ids the loop
        // starts at 0, 100 and 200, and mid() cuts the last chunk to 50. Duplicate ids are sent as
        // given.
        for (qsizetype first = 0; first < userIds.size(); first += presenceChunkSize) {
            const QVariantMap query{
                {QStringLiteral("user_ids[]"), QVariant(userIds.mid(first, presenceChunkSize))}};
            QCoro::Task<HttpResponse> request = get(QString::fromLatin1(presencesPath), query);
            const HttpResponse response = co_await request;
            // Gone with its providers: no next chunk is asked for.
            if (!alive) {
                co_return Failure{QString::fromLatin1(unexpectedError)};
            }
            const QJsonValue data = voiceCallData(response);
            // A missing list counts as no presences for this chunk, since toArray() then gives an
            // empty array. Another kind throws, and the presences gathered from earlier chunks are
            // dropped with it.
            if (!json_fields::isMissing(data) && !data.isArray()) {
                throw JsonShapeError("presence reply \"data\" is not a list");
            }
            presences.append(CallPresenceModel::listFromJson(data.toArray()));
        }
        // The count can be smaller than the number of ids asked for: the server's list decides,
        // and items that are not objects are skipped.
        kVoiceLog(QStringLiteral("Presences fetched for ") + userIds.join(QLatin1Char(',')) +
                  QStringLiteral(": ") + QString::number(presences.size()));
        co_return Success<QList<CallPresence>>{std::move(presences)};
    } catch (...) {
        // caughtFailure gets no exception argument, so it has to be called inside the handler,
        // while the exception is still the current one.
        co_return caughtFailure(kVoiceCall, QStringLiteral("Fetch presences error: "));
    }
}
