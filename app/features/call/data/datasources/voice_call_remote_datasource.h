#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "features/call/domain/repositories/voice_call_repository.h"
#include "framework/state/lifetime_guard.h"

// The REST client of "/calls": speaks HTTP and reads replies into entities. Every operation
// answers a Result; anything thrown (transport, refused status, a reply of the wrong kind)
// becomes ExceptionHandler's text, and a well-formed reply without the expected content
// becomes "unexpected_error".
class VoiceCallRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "VoiceCallRemoteDatasource";
    static constexpr char unexpectedError[] = "unexpected_error";
    static constexpr char sessionPath[] = "/calls/session";
    static constexpr char originatePath[] = "/calls/originate";
    static constexpr char presencesPath[] = "/calls/presences";
    // Ids per presence request: a whole roster in one query would exceed URL limits.
    static constexpr int presenceChunkSize = 100;

    explicit VoiceCallRemoteDatasource(BaseAPIService& service);

    QCoro::Task<Result<CallSession>> startSession();
    QCoro::Task<Result<OriginatedCall>> originate(QString calleeUserId, bool video);
    QCoro::Task<Result<void>> hangUp(QString callId);
    QCoro::Task<Result<void>> recordCall(CallRecordAction action, QString callId);
    QCoro::Task<Result<QString>> transfer(QString callId, CallTransferMode mode,
                                          QString targetUserId);
    QCoro::Task<Result<void>> completeTransfer(QString transferId);
    QCoro::Task<Result<void>> cancelTransfer(QString transferId);
    QCoro::Task<Result<QList<CallPresence>>> getPresences(QStringList userIds);

private:
    // A chunk may answer after the providers took the source with them.
    LifetimeGuard lifetime_;
};
