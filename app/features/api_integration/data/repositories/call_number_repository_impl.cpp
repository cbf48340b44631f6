/*
 * Hands the inbound-number calls to the remote data source and returns its tasks directly, so its
 * results and errors reach the caller as they are.
 */
#include "features/api_integration/data/repositories/call_number_repository_impl.h"

#include "features/api_integration/data/datasources/call_number_remote_datasource.h"

CallNumberRepositoryImpl::CallNumberRepositoryImpl(
    std::shared_ptr<CallNumberRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<QList<CallNumber>>> CallNumberRepositoryImpl::getCallNumbers() {
    // A plain function, not a coroutine: the task is passed on without a second frame that would
    // depend on this object.
    return remote_->getCallNumbers();
}

QCoro::Task<Result<CallNumber>> CallNumberRepositoryImpl::createCallNumber(CallNumberDraft draft) {
    return remote_->createCallNumber(std::move(draft));
}

QCoro::Task<Result<CallNumber>> CallNumberRepositoryImpl::updateCallNumber(CallNumberDraft draft,
                                                                           QString id) {
    return remote_->updateCallNumber(std::move(draft), std::move(id));
}
