#pragma once

#include <QWidget>

class ProviderContainer;
class QScrollArea;
class TokenAmountPresetGrid;
class TokenFlowTopBar;
class TokenPaymentMethodPicker;
class TokenPurchaseSummaryCard;

// "Purchase Token": the amount, the wallet and the summary of a token top-up; the summary sits
// beside the form, 380 px wide, on a desktop-size window. Confirming opens the payment code for
// the chosen amount and wallet; nothing is sent.
class PurchaseTokenCheckoutPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int summaryWidth = 380;

    explicit PurchaseTokenCheckoutPage(ProviderContainer& container, QWidget* parent = nullptr);

    TokenFlowTopBar* topBar() const { return topBar_; }
    TokenAmountPresetGrid* amountGrid() const { return grid_; }
    TokenPaymentMethodPicker* walletPicker() const { return wallets_; }
    TokenPurchaseSummaryCard* summary() const { return summary_; }
    bool showsTwoColumns() const { return twoColumns_; }

    void confirm();
    void goBack();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    ProviderContainer& container_;
    TokenFlowTopBar* topBar_;
    QScrollArea* scroll_;
    TokenAmountPresetGrid* grid_;
    TokenPaymentMethodPicker* wallets_;
    TokenPurchaseSummaryCard* summary_;
    bool arranged_ = false;
    bool twoColumns_ = false;
};
