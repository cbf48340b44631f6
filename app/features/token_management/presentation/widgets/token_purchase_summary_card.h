#pragma once

#include "features/deposit/presentation/offered/deposit_summary_card.h"

class ProviderContainer;

// "Summary" of the token top-up: when, by which wallet and how much, the total, "Confirm
// Purchase" (only while the choices may be confirmed) and "Back". The deposit summary card
// over purchaseTokenCheckoutProvider.
class TokenPurchaseSummaryCard : public DepositSummaryCard {
public:
    TokenPurchaseSummaryCard(ProviderContainer& container, std::function<void()> onConfirm,
                             std::function<void()> onBack, QWidget* parent = nullptr);
};
