#pragma once

#include "features/deposit/domain/entities/paginated_deposits.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>

// The ledger page that the list state's applied filter, tab and page name. A failure is the
// provider's error, an ApiMessageException with the repository's message.
class DepositTransactionsNotifier : public AsyncNotifier<PaginatedDepositTransactions> {
protected:
    QCoro::Task<PaginatedDepositTransactions> build(Ref& ref) override;
};
