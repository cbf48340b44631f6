/*
 * Implements the domain's usage interface on top of a shared remote data source.
 */
#pragma once

#include "features/token_management/domain/repositories/token_usage_repository.h"

#include <memory>

// A forward declaration is enough for the shared_ptr member and keeps the network headers away
// from those who include this one.
class TokenUsageRemoteDatasource;

// Forwards to the one data source; nothing is cached.
class TokenUsageRepositoryImpl final : public TokenUsageRepository {
public:
    explicit TokenUsageRepositoryImpl(std::shared_ptr<TokenUsageRemoteDatasource> remote);

    QCoro::Task<Result<PaginatedMemberTokenUsage>>
    getMembers(int page, std::optional<QString> roleId, QString search) override;
    QCoro::Task<Result<MemberTokenUsage>> getMemberDetail(QString id) override;
    QCoro::Task<Result<QList<TokenConsumptionPoint>>> getMemberConsumption(QString id) override;

private:
    // Must not be null: the reads call through it without a check. It is set once, in the
    // constructor.
    std::shared_ptr<TokenUsageRemoteDatasource> remote_;
};
