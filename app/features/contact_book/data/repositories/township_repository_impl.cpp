/*
 * Fetches the townships by passing the data source's answer on. That answer is already a Result,
 * so nothing is converted or caught here.
 */
#include "features/contact_book/data/repositories/township_repository_impl.h"

#include "features/contact_book/data/datasources/township_remote_datasource.h"

TownshipRepositoryImpl::TownshipRepositoryImpl(std::shared_ptr<TownshipRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<QList<Township>>> TownshipRepositoryImpl::getTownships() {
    // Keeps the data source alive while the coroutine is suspended.
    const std::shared_ptr<TownshipRemoteDatasource> remote = remote_;
    QCoro::Task<Result<QList<Township>>> call = remote->getTownships();
    Result<QList<Township>> result = co_await call;
    co_return result;
}
