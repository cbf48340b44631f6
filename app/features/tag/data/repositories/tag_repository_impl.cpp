/*
 * Passes each tag call on to the shared TagRemoteDatasource and awaits its Result, adding no logic
 * or error handling of its own.
 */
#include "features/tag/data/repositories/tag_repository_impl.h"

#include "features/tag/data/datasources/tag_remote_datasource.h"

#include <utility>

TagRepositoryImpl::TagRepositoryImpl(std::shared_ptr<TagRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<QList<Tag>>> TagRepositoryImpl::getTags(std::optional<QString> startDate,
                                                           std::optional<QString> endDate,
                                                           std::optional<QString> search) {
    // This local copy lives in the coroutine frame and keeps the datasource alive across the
    // await, even if the repository is destroyed meanwhile. It is needed because the datasource's
    // request lambdas hold a raw `this`. The create and update calls do the same.
    const std::shared_ptr<TagRemoteDatasource> remote = remote_;
    QCoro::Task<Result<QList<Tag>>> call =
        remote->getTags(std::move(startDate), std::move(endDate), std::move(search));
    co_return co_await std::move(call);
}

QCoro::Task<Result<Tag>> TagRepositoryImpl::createTag(QString name) {
    const std::shared_ptr<TagRemoteDatasource> remote = remote_;
    QCoro::Task<Result<Tag>> call = remote->createTag(std::move(name));
    co_return co_await std::move(call);
}

QCoro::Task<Result<Tag>> TagRepositoryImpl::updateTag(QString id, QString name) {
    const std::shared_ptr<TagRemoteDatasource> remote = remote_;
    QCoro::Task<Result<Tag>> call = remote->updateTag(std::move(id), std::move(name));
    co_return co_await std::move(call);
}
