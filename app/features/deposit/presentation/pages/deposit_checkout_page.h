#pragma once

#include <QWidget>

class DepositAmountPresetGrid;
class DepositBankPicker;
class DepositFlowTopBar;
class DepositSlipPanel;
class DepositSummaryCard;
class ProviderContainer;
class QBoxLayout;
class QScrollArea;
struct DepositCheckoutState;

// "Add Deposit": the amount grid, bank picker and slip panel, with the 380 px summary card
// beside them on a desktop-size window (under them otherwise). A filed top-up opens the
// waiting page; a refusal opens "Sorry!" while this page is on top.
class DepositCheckoutPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int summaryWidth = 380;

    explicit DepositCheckoutPage(ProviderContainer& container, QWidget* parent = nullptr);

    DepositFlowTopBar* topBar() const { return topBar_; }
    DepositAmountPresetGrid* amountGrid() const { return grid_; }
    DepositBankPicker* bankPicker() const { return banks_; }
    DepositSlipPanel* slipPanel() const { return slip_; }
    DepositSummaryCard* summaryCard() const { return summary_; }
    bool isTwoColumns() const { return twoColumns_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();
    void react(const DepositCheckoutState& previous, const DepositCheckoutState& next);
    void goBack();

    ProviderContainer& container_;
    DepositFlowTopBar* topBar_;
    QScrollArea* scroll_;
    DepositAmountPresetGrid* grid_;
    DepositBankPicker* banks_;
    DepositSlipPanel* slip_;
    DepositSummaryCard* summary_;
    QWidget* sheet_ = nullptr;
    bool twoColumns_ = false;
    bool arranged_ = false;
};
