#pragma once

#include "features/token_management/domain/entities/token_purchase.h"
#include "features/token_management/domain/entities/token_transaction.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

class TimeSource;

// The token wallet runs on fixed local data: nine ledger rows, a balance of 10,000,000 and a
// top-up that settles as a success 4 s after the user says they have paid. Nothing leaves the
// device and nothing here changes; every wait is on the given time source.
class TokenMockDatasource {
public:
    static constexpr const char* logName = "TokenMockDatasource";
    static constexpr qint64 balance = 10'000'000;
    static constexpr int answerDelayMs = 300;
    static constexpr int settlementDelayMs = 4000;

    explicit TokenMockDatasource(TimeSource& time);

    // A fresh copy of the ledger, newest first.
    QCoro::Task<QList<TokenTransaction>> getTransactions();
    QCoro::Task<qint64> getBalance();
    static QString buildCheckoutPayload(qint64 amount, TokenPurchaseChannel channel);
    QCoro::Task<TokenPurchaseOutcome> awaitPurchaseOutcome(qint64 amount,
                                                           TokenPurchaseChannel channel);

private:
    TimeSource& time_;
    // Ends a wait still running when this source goes with its container.
    QObject lifetime_;
};
