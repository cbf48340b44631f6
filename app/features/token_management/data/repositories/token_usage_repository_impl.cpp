/*
 * Passes the usage reads on to the remote data source and returns its Results unchanged. There is
 * no try block here: the no-throw promise of the interface rests on the data source keeping its
 * own.
 */
#include "features/token_management/data/repositories/token_usage_repository_impl.h"

#include "features/token_management/data/datasources/token_usage_remote_datasource.h"

#include <utility>

TokenUsageRepositoryImpl::TokenUsageRepositoryImpl(
    std::shared_ptr<TokenUsageRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<PaginatedMemberTokenUsage>>
TokenUsageRepositoryImpl::getMembers(int page, std::optional<QString> roleId, QString search) {
    // Copied before the first suspension so that the data source outlives the request even when
    // this repository does not. After this line the coroutine no longer touches this.
    const std::shared_ptr<TokenUsageRemoteDatasource> remote = remote_;
    // roleId and search are not used again, so they are moved on rather than copied; trimming and
    // leaving out empty values is not done at this level.
    QCoro::Task<Result<PaginatedMemberTokenUsage>> call =
        remote->getMembers(page, std::move(roleId), std::move(search));
    co_return co_await std::move(call);
}

QCoro::Task<Result<MemberTokenUsage>> TokenUsageRepositoryImpl::getMemberDetail(QString id) {
    const std::shared_ptr<TokenUsageRemoteDatasource> remote = remote_;
    QCoro::Task<Result<MemberTokenUsage>> call = remote->getMemberDetail(std::move(id));
    // Awaiting the moved task gives the Result itself, so a Failure passes through like any other
    // value.
    co_return co_await std::move(call);
}

QCoro::Task<Result<QList<TokenConsumptionPoint>>>
TokenUsageRepositoryImpl::getMemberConsumption(QString id) {
    const std::shared_ptr<TokenUsageRemoteDatasource> remote = remote_;
    QCoro::Task<Result<QList<TokenConsumptionPoint>>> call =
        remote->getMemberConsumption(std::move(id));
    co_return co_await std::move(call);
}
