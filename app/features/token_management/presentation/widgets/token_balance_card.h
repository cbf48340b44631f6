#pragma once

#include <QWidget>

#include <functional>

class AsyncValueWidget;
class ProviderContainer;
class QAbstractButton;
class QLabel;

// The token balance at the top of the wallet page: "Total Balance Tokens", the balance in TK,
// the company's name and the round purchase button. The balance keeps its old value on screen
// while it refreshes.
class TokenBalanceCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int buttonSize = 40;

    TokenBalanceCard(ProviderContainer& container, std::function<void()> onPurchase,
                     QWidget* parent = nullptr);

    AsyncValueWidget* balanceView() const { return balance_; }
    // The balance as shown ("10,000,000"), or empty while none is.
    QString balanceText() const;
    QLabel* companyLabel() const { return company_; }
    QAbstractButton* purchaseButton() const { return purchase_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    ProviderContainer& container_;
    QLabel* title_;
    AsyncValueWidget* balance_;
    QLabel* company_;
    QAbstractButton* purchase_;
};
