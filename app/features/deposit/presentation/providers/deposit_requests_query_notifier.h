#pragma once

#include "features/deposit/presentation/providers/deposit_list_state.h"
#include "framework/state/notifier.h"

// The requests side sheet's query: page 1 of pending requests at first.
class DepositRequestsQueryNotifier : public Notifier<DepositRequestsQuery> {
public:
    // Another status starts at page 1.
    void selectStatus(DepositRequestStatus status);
    void selectPage(int page);

protected:
    DepositRequestsQuery build(Ref&) override { return {}; }
};
