#pragma once

#include "features/call/domain/repositories/voice_call_repository.h"

// Answers every call request at once for still pictures: no session, no dialling and no
// transfer; hang-ups, recording and the transfer steps succeed; no presences.
class StillCallRepository final : public VoiceCallRepository {
public:
    QCoro::Task<Result<CallSession>> startSession() override;
    QCoro::Task<Result<OriginatedCall>> originate(QString calleeUserId, bool video) override;
    QCoro::Task<Result<void>> hangUp(QString callId) override;
    QCoro::Task<Result<void>> recordCall(CallRecordAction action, QString callId) override;
    QCoro::Task<Result<QString>> transfer(QString callId, CallTransferMode mode,
                                          QString targetUserId) override;
    QCoro::Task<Result<void>> completeTransfer(QString transferId) override;
    QCoro::Task<Result<void>> cancelTransfer(QString transferId) override;
    QCoro::Task<Result<QList<CallPresence>>> getPresences(QStringList userIds) override;
};
