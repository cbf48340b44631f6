#pragma once

#include "features/deposit/presentation/providers/deposit_list_state.h"
#include "framework/state/notifier.h"

// The ledger's filter bar, tabs and pager. Editing the draft never reloads the ledger; only
// search, reset, selectTab and selectPage change what it shows.
class DepositListNotifier : public Notifier<DepositListState> {
public:
    void editQuery(const QString& text);
    // A start after the draft's end clears the end.
    void editStartDate(std::optional<QDate> date);
    void editEndDate(std::optional<QDate> date);
    void search();
    // Both filters emptied, page 1; the tab stays.
    void reset();
    void selectTab(std::optional<DepositTransactionType> tab);
    void selectPage(int page);

protected:
    DepositListState build(Ref&) override { return {}; }
};
