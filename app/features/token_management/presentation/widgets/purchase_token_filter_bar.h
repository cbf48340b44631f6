#pragma once

#include "features/deposit/presentation/offered/deposit_date_field.h"
#include "features/deposit/presentation/offered/deposit_filter_bar.h"

class ProviderContainer;

// A day of the ledger filter: the deposit ledger's date field.
using TokenDateField = DepositDateField;

// The token ledger's search text, start and end dates and its one action, over
// purchaseTokenListProvider: the deposit ledger's filter bar on the token list's state.
class PurchaseTokenFilterBar : public DepositFilterBar {
public:
    explicit PurchaseTokenFilterBar(ProviderContainer& container, QWidget* parent = nullptr);
};
