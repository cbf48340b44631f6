#pragma once

#include "features/deposit/domain/entities/paginated_deposits.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>

// The requests page that the requests query names. A failure is the provider's error, an
// ApiMessageException with the repository's message.
class DepositRequestsNotifier : public AsyncNotifier<PaginatedDepositRequests> {
protected:
    QCoro::Task<PaginatedDepositRequests> build(Ref& ref) override;
};
