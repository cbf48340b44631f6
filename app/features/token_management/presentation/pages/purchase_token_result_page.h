#pragma once

#include "features/deposit/presentation/offered/deposit_result_page.h"
#include "features/token_management/domain/entities/token_purchase.h"

class ProviderContainer;

// "Purchase Successful!" or "Purchase Failed!" with the amount and the wallet; "Go back" to the
// purchase token page (refreshing balance and ledger after a success), and "Download Receipt"
// (not there yet) or "Payment Retry" (the QR page again).
class PurchaseTokenResultPage : public DepositResultPage {
    Q_OBJECT
public:
    PurchaseTokenResultPage(ProviderContainer& container, TokenPurchaseReceipt receipt,
                            QWidget* parent = nullptr);

    const TokenPurchaseReceipt& receipt() const { return receipt_; }

private:
    TokenPurchaseReceipt receipt_;
};
