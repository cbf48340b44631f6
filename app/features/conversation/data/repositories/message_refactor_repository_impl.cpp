/*
 * Forwards a message text to the remote data source and returns its Result unchanged; exceptions
 * are not caught and reach the awaiting caller.
 */
#include "features/conversation/data/repositories/message_refactor_repository_impl.h"

#include "core/logging/dev_log.h"
#include "features/conversation/data/datasources/message_refactor_remote_data_source.h"

MessageRefactorRepositoryImpl::MessageRefactorRepositoryImpl(
    std::shared_ptr<MessageRefactorRemoteDataSource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<QString>> MessageRefactorRepositoryImpl::refactor(QString message) {
    // Logs the call only, leaving out the message text.
    devLog(QStringLiteral("MessageRefactorRepository: refactor call"));
    QCoro::Task<Result<QString>> call = remote_->refactor(message);
    Result<QString> result = co_await call;
    co_return result;
}
