#pragma once

#include "features/token_management/domain/repositories/token_repository.h"

#include <memory>

class TokenMockDatasource;

// Wraps each answer of the wallet's data source in a Result; anything thrown becomes a Failure.
class TokenRepositoryImpl : public TokenRepository {
public:
    explicit TokenRepositoryImpl(std::shared_ptr<TokenMockDatasource> source);

    QCoro::Task<Result<QList<TokenTransaction>>> getTransactions() override;
    QCoro::Task<Result<qint64>> getBalance() override;
    QCoro::Task<Result<QString>> createCheckoutPayload(qint64 amount,
                                                       TokenPurchaseChannel channel) override;
    QCoro::Task<Result<TokenPurchaseOutcome>>
    awaitPurchaseOutcome(qint64 amount, TokenPurchaseChannel channel) override;

private:
    std::shared_ptr<TokenMockDatasource> source_;
};
