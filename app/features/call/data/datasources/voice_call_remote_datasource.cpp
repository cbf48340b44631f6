#include "features/call/data/datasources/voice_call_remote_datasource.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/http_form_data.h"
#include "base_repositories/api/http_request_options.h"
#include "base_repositories/api/http_response.h"
#include "client/stack_trace.h"
#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "features/call/data/models/voice_call_models.h"
#include "features/company/domain/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

void voiceCallLog(const QString& line) {
    devLog(line, QString::fromLatin1(VoiceCallRemoteDatasource::logName));
}

// The envelope's "data" member (undefined when the body has none).
QJsonValue voiceCallData(const HttpResponse& response) {
    return response.data.toObject().value(QLatin1String("data"));
}

Failure voiceCallUnexpected() {
    return Failure{QString::fromLatin1(VoiceCallRemoteDatasource::unexpectedError)};
}

// The failure of whatever was thrown, logged as `prefix` + message.
Failure voiceCallCaught(const QString& prefix) {
    const std::exception_ptr error = std::current_exception();
    const QString message = ExceptionHandler::handleException(error);
    voiceCallLog(prefix + message);
    return Failure{message, error};
}

// As voiceCallCaught, with the exception and the stack that caught it.
Failure voiceCallCaughtWithTrace(const QString& prefix) {
    Failure failure = voiceCallCaught(prefix);
    voiceCallLog(exceptionText(failure.exception) + QLatin1Char('\n') +
                 faultwick::StackTrace::current().text());
    return failure;
}

} // namespace

VoiceCallRemoteDatasource::VoiceCallRemoteDatasource(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

QCoro::Task<Result<CallSession>> VoiceCallRemoteDatasource::startSession() {
    try {
        HttpCallOptions options;
        // The reply holds the SIP password.
        options.extra.insert(QLatin1String(HttpRequestOptions::suppressBodyLogKey), true);
        QCoro::Task<HttpResponse> request =
            postWithOptions(QString::fromLatin1(sessionPath), {}, std::move(options));
        const HttpResponse response = co_await request;
        const QJsonValue data = voiceCallData(response);
        if (!data.isObject()) {
            voiceCallLog(QStringLiteral("Start session: no data in response"));
            co_return voiceCallUnexpected();
        }
        CallSession session = CallSessionModel::fromJson(data.toObject());
        voiceCallLog(QStringLiteral("Call session started for ") + session.wazoUserUuid +
                     QStringLiteral(" (expires ") +
                     (session.expiresAt ? session.expiresAt->toString(Qt::ISODate)
                                        : QStringLiteral("null")) +
                     QLatin1Char(')'));
        co_return Success<CallSession>{std::move(session)};
    } catch (...) {
        co_return voiceCallCaught(QStringLiteral("Start session error: "));
    }
}

QCoro::Task<Result<OriginatedCall>> VoiceCallRemoteDatasource::originate(QString calleeUserId,
                                                                         bool video) {
    try {
        HttpFormData form;
        form.addField(QStringLiteral("callee_user_id"), calleeUserId);
        form.addField(QStringLiteral("is_video"),
                      video ? QStringLiteral("1") : QStringLiteral("0"));
        QCoro::Task<HttpResponse> request =
            post(QString::fromLatin1(originatePath), HttpBody::fromForm(std::move(form)));
        const HttpResponse response = co_await request;
        const QJsonValue data = voiceCallData(response);
        const OriginatedCallModel model = data.isObject()
                                              ? OriginatedCallModel::fromJson(data.toObject())
                                              : OriginatedCallModel{};
        if (model.callId.isEmpty() && model.dialUri.isEmpty()) {
            voiceCallLog(QStringLiteral("Originate: no call_id or dial_uri in response"));
            co_return voiceCallUnexpected();
        }
        voiceCallLog(QStringLiteral("Call created: id ") + model.callId +
                     QStringLiteral(", dial ") + model.dialUri + QStringLiteral(", video ") +
                     (model.isVideo ? QStringLiteral("true") : QStringLiteral("false")));
        co_return Success<OriginatedCall>{model.toEntity()};
    } catch (...) {
        co_return voiceCallCaught(QStringLiteral("Originate error: "));
    }
}

QCoro::Task<Result<void>> VoiceCallRemoteDatasource::hangUp(QString callId) {
    try {
        QCoro::Task<HttpResponse> request = post(ApiConstants::callHangup(callId));
        co_await request;
        voiceCallLog(QStringLiteral("Call hung up: ") + callId);
        co_return Success<void>{};
    } catch (...) {
        co_return voiceCallCaught(QStringLiteral("Hang up error: "));
    }
}

QCoro::Task<Result<void>> VoiceCallRemoteDatasource::recordCall(CallRecordAction action,
                                                                QString callId) {
    const QString word = callRecordActionWord(action);
    try {
        QCoro::Task<HttpResponse> request = post(ApiConstants::callRecord(callId, word));
        const HttpResponse response = co_await request;
        voiceCallLog(QStringLiteral("Record ") + word + QStringLiteral(" on ") + callId +
                     QStringLiteral(" → ") + QString::number(response.statusCode));
        co_return Success<void>{};
    } catch (...) {
        co_return voiceCallCaughtWithTrace(QStringLiteral("Record ") + word +
                                           QStringLiteral(" error on ") + callId +
                                           QStringLiteral(": "));
    }
}

QCoro::Task<Result<QString>>
VoiceCallRemoteDatasource::transfer(QString callId, CallTransferMode mode, QString targetUserId) {
    try {
        const QJsonObject body{{QStringLiteral("target_user_id"), targetUserId},
                               {QStringLiteral("mode"), callTransferModeWord(mode)}};
        QCoro::Task<HttpResponse> request =
            post(ApiConstants::callTransfer(callId), HttpBody::fromJson(body));
        const HttpResponse response = co_await request;
        const QJsonObject data = voiceCallData(response).toObject();
        const QString transferId =
            json_fields::looseText(data, QStringLiteral("transfer_id")).value_or(QString());
        if (transferId.isEmpty()) {
            voiceCallLog(QStringLiteral("Transfer: no transfer id in response"));
            co_return voiceCallUnexpected();
        }
        voiceCallLog(QStringLiteral("Transfer started: call ") + callId + QStringLiteral(" → ") +
                     targetUserId + QStringLiteral(" (") + callTransferModeWord(mode) +
                     QStringLiteral("), transfer ") + transferId);
        co_return Success<QString>{transferId};
    } catch (...) {
        co_return voiceCallCaughtWithTrace(QStringLiteral("Transfer error: "));
    }
}

QCoro::Task<Result<void>> VoiceCallRemoteDatasource::completeTransfer(QString transferId) {
    try {
        QCoro::Task<HttpResponse> request = post(ApiConstants::callTransferComplete(transferId));
        co_await request;
        voiceCallLog(QStringLiteral("Transfer completed: ") + transferId);
        co_return Success<void>{};
    } catch (...) {
        co_return voiceCallCaughtWithTrace(QStringLiteral("Complete transfer error: "));
    }
}

QCoro::Task<Result<void>> VoiceCallRemoteDatasource::cancelTransfer(QString transferId) {
    try {
        QCoro::Task<HttpResponse> request = post(ApiConstants::callTransferCancel(transferId));
        co_await request;
        voiceCallLog(QStringLiteral("Transfer cancelled: ") + transferId);
        co_return Success<void>{};
    } catch (...) {
        co_return voiceCallCaughtWithTrace(QStringLiteral("Cancel transfer error: "));
    }
}

QCoro::Task<Result<QList<CallPresence>>>
VoiceCallRemoteDatasource::getPresences(QStringList userIds) {
    if (userIds.isEmpty()) {
        co_return Success<QList<CallPresence>>{};
    }
    try {
        QList<CallPresence> presences;
        for (qsizetype first = 0; first < userIds.size(); first += presenceChunkSize) {
            const QVariantMap query{
                {QStringLiteral("user_ids[]"), QVariant(userIds.mid(first, presenceChunkSize))}};
            QCoro::Task<HttpResponse> request = get(QString::fromLatin1(presencesPath), query);
            const HttpResponse response = co_await request;
            const QJsonValue data = voiceCallData(response);
            if (!json_fields::isMissing(data) && !data.isArray()) {
                throw JsonShapeError("presence reply \"data\" is not a list");
            }
            presences.append(CallPresenceModel::listFromJson(data.toArray()));
        }
        voiceCallLog(QStringLiteral("Presences fetched for ") + userIds.join(QLatin1Char(',')) +
                     QStringLiteral(": ") + QString::number(presences.size()));
        co_return Success<QList<CallPresence>>{std::move(presences)};
    } catch (...) {
        co_return voiceCallCaught(QStringLiteral("Fetch presences error: "));
    }
}
