#pragma once

#include "features/deposit/presentation/offered/deposit_waiting_page.h"
#include "features/token_management/domain/entities/token_purchase.h"

class ProviderContainer;

// "Waiting for your Purchase...": watching the purchase's outcome starts its wait; the first
// outcome replaces this page by the result. Back abandons the wait.
class PurchaseTokenWaitingPage : public DepositWaitingPage {
    Q_OBJECT
public:
    PurchaseTokenWaitingPage(ProviderContainer& container, qint64 amount,
                             TokenPurchaseChannel channel, QWidget* parent = nullptr);

    TokenPurchaseKey key() const { return key_; }

private:
    TokenPurchaseKey key_;
    bool leaving_ = false;
};
