#pragma once

#include "features/deposit/presentation/offered/deposit_balance_amount_line.h"

#include <QWidget>

#include <functional>

class AsyncValueWidget;
class CommonButton;
class ProviderContainer;
class QLabel;
class QToolButton;

// The balance at the top of the deposit page: "Total Balance", the amount in Ks, the
// company's name, the policy's info button and, when given its action, "Add Deposit". The
// amount keeps its old value on screen while it refreshes.
class DepositBalanceCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int coinsMinWidth = 760;
    static constexpr int coinsWidth = 350;
    static constexpr int coinsRightInset = 58;
    static constexpr int amountSize = DepositBalanceAmountLine::amountSize;

    // `onAdd` empty: no "Add Deposit".
    DepositBalanceCard(ProviderContainer& container, std::function<void()> onAdd,
                       std::function<void()> onInfo, QWidget* parent = nullptr);

    AsyncValueWidget* amountView() const { return amount_; }
    // The amount as shown, or empty while none is.
    QString amountText() const;
    // The pixel size the amount is drawn at after shrinking to fit.
    int amountPixelSize() const;
    QLabel* companyLabel() const { return company_; }
    QToolButton* infoButton() const { return info_; }
    CommonButton* addButton() const { return add_; }
    bool showsCoins() const { return width() >= coinsMinWidth; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    ProviderContainer& container_;
    QLabel* title_;
    AsyncValueWidget* amount_;
    QLabel* company_;
    QToolButton* info_;
    CommonButton* add_ = nullptr;
    QLabel* addLabel_ = nullptr;
};
