/*
 * Sets the contract through which the wallet's balance, ledger and top-up are reached, each as an
 * awaitable Result.
 */
#pragma once

#include "core/types/result.h"
#include "features/token_management/domain/entities/token_purchase.h"
#include "features/token_management/domain/entities/token_transaction.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The token wallet's data: balance, ledger and the top-up by mobile wallet. Never throws.
class TokenRepository {
public:
    // Virtual so that deleting an implementation through this interface runs its own destructor.
    virtual ~TokenRepository() = default;

    virtual QCoro::Task<Result<QList<TokenTransaction>>> getTransactions() = 0;
    virtual QCoro::Task<Result<qint64>> getBalance() = 0;
    virtual QCoro::Task<Result<QString>> createCheckoutPayload(qint64 amount,
                                                               TokenPurchaseChannel channel) = 0;
    // The outcome sits inside the Result: a failed purchase can arrive in a Success, so test both
    // levels.
    virtual QCoro::Task<Result<TokenPurchaseOutcome>>
    awaitPurchaseOutcome(qint64 amount, TokenPurchaseChannel channel) = 0;
};
