/*
 * Declares the repository that puts the voice-call interface in front of a shared remote data
 * source. Strings and lists are taken by value, so a suspended coroutine owns its arguments and
 * the caller's variables may go away meanwhile. No call is remembered here, so each operation on
 * an existing call or transfer needs its id passed in.
 */
#pragma once

#include "features/call/domain/repositories/voice_call_repository.h"

#include <memory>

class VoiceCallRemoteDatasource;

// Hands every call straight to the data source.
class VoiceCallRepositoryImpl final : public VoiceCallRepository {
public:
    explicit VoiceCallRepositoryImpl(std::shared_ptr<VoiceCallRemoteDatasource> datasource);

    QCoro::Task<Result<CallSession>> startSession() override;
    QCoro::Task<Result<OriginatedCall>> originate(QString calleeUserId, bool video) override;
    QCoro::Task<Result<void>> hangUp(QString callId) override;
    QCoro::Task<Result<void>> recordCall(CallRecordAction action, QString callId) override;
    QCoro::Task<Result<QString>> transfer(QString callId, CallTransferMode mode,
                                          QString targetUserId) override;
    QCoro::Task<Result<void>> completeTransfer(QString transferId) override;
    QCoro::Task<Result<void>> cancelTransfer(QString transferId) override;
    QCoro::Task<Result<QList<CallPresence>>> getPresences(QStringList userIds) override;

private:
    std::shared_ptr<VoiceCallRemoteDatasource> datasource_;
};
