#pragma once

#include "framework/state/provider.h"

#include <QString>

#include <memory>

// What the deposit family refreshes of the deposit wallet; the wallet (features/deposit)
// implements it and defines the provider.
class DepositSocketPort {
public:
    virtual ~DepositSocketPort() = default;

    // The top-up request of that id and its detail are fetched again.
    virtual void invalidateRequest(const QString& requestId) = 0;
    // The current page of top-up requests.
    virtual void invalidateRequests() = 0;
    virtual void invalidateBalance() = 0;
    // The current page of the ledger.
    virtual void invalidateTransactions() = 0;
};

extern const Provider<std::shared_ptr<DepositSocketPort>> depositSocketPortProvider;
