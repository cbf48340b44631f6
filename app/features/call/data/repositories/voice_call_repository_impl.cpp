/*
 * Forwards voice-call operations to the remote data source, one coroutine for each. A method
 * starts the source's task, waits for it and returns the Result as it came, so a failure reported
 * in the Result passes through unchanged. There is no try block: an exception from the source
 * leaves through the task to whoever awaits it. No state is kept between operations.
 */
#include "features/call/data/repositories/voice_call_repository_impl.h"

#include "features/call/data/datasources/voice_call_remote_datasource.h"

VoiceCallRepositoryImpl::VoiceCallRepositoryImpl(
    std::shared_ptr<VoiceCallRemoteDatasource> datasource)
    : datasource_(std::move(datasource)) {
}

QCoro::Task<Result<CallSession>> VoiceCallRepositoryImpl::startSession() {
    // The task sits in a named local, so it lives in the coroutine frame until its result has been
    // taken.
    QCoro::Task<Result<CallSession>> call = datasource_->startSession();
    const Result<CallSession> result = co_await call;
    co_return result;
}

QCoro::Task<Result<OriginatedCall>> VoiceCallRepositoryImpl::originate(QString calleeUserId,
                                                                       bool video) {
    QCoro::Task<Result<OriginatedCall>> call =
        datasource_->originate(std::move(calleeUserId), video);
    const Result<OriginatedCall> result = co_await call;
    co_return result;
}

QCoro::Task<Result<void>> VoiceCallRepositoryImpl::hangUp(QString callId) {
    QCoro::Task<Result<void>> call = datasource_->hangUp(std::move(callId));
    const Result<void> result = co_await call;
    co_return result;
}

QCoro::Task<Result<void>> VoiceCallRepositoryImpl::recordCall(CallRecordAction action,
                                                              QString callId) {
    QCoro::Task<Result<void>> call = datasource_->recordCall(action, std::move(callId));
    const Result<void> result = co_await call;
    co_return result;
}

// Both ids are moved into the source's call and must not be read afterwards. The string in a
// successful Result is whatever the source returned; nothing is checked or added here.
QCoro::Task<Result<QString>>
VoiceCallRepositoryImpl::transfer(QString callId, CallTransferMode mode, QString targetUserId) {
    QCoro::Task<Result<QString>> call =
        datasource_->transfer(std::move(callId), mode, std::move(targetUserId));
    const Result<QString> result = co_await call;
    co_return result;
}

QCoro::Task<Result<void>> VoiceCallRepositoryImpl::completeTransfer(QString transferId) {
    QCoro::Task<Result<void>> call = datasource_->completeTransfer(std::move(transferId));
    const Result<void> result = co_await call;
    co_return result;
}

QCoro::Task<Result<void>> VoiceCallRepositoryImpl::cancelTransfer(QString transferId) {
    QCoro::Task<Result<void>> call = datasource_->cancelTransfer(std::move(transferId));
    const Result<void> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<CallPresence>>>
VoiceCallRepositoryImpl::getPresences(QStringList userIds) {
    QCoro::Task<Result<QList<CallPresence>>> call = datasource_->getPresences(std::move(userIds));
    const Result<QList<CallPresence>> result = co_await call;
    co_return result;
}
