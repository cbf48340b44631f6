#pragma once

#include "framework/state/provider_subscription.h"

#include <QWidget>

class CommonTabBar;
class ProviderContainer;
class PurchaseTokenFilterBar;
class PurchaseTokenLedgerBody;
class QLabel;
class TabController;
class TokenBalanceCard;

// The company's AI token wallet: "Purchase Token", the balance with the way into a top-up, the
// filter bar, the tabs All, Top up and Expense and the paged ledger. Embedded in the settings
// hub it has no app bar and a margin of 16; pushed, an app bar and 24.
class PurchaseTokenPage : public QWidget {
    Q_OBJECT
public:
    PurchaseTokenPage(ProviderContainer& container, bool embedded, QWidget* parent = nullptr);
    ~PurchaseTokenPage() override;

    bool isEmbedded() const { return embedded_; }
    QLabel* heading() const { return heading_; }
    TokenBalanceCard* balanceCard() const { return card_; }
    PurchaseTokenFilterBar* filterBar() const { return filter_; }
    CommonTabBar* tabBar() const { return tabBar_; }
    TabController* tabs() const { return tabs_; }
    PurchaseTokenLedgerBody* ledger() const { return ledger_; }

    // The balance card's action: the checkout over this page.
    void openCheckout();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    ProviderContainer& container_;
    bool embedded_;
    // Keeps the filter, tab and page for as long as the page lives.
    ProviderSubscription list_;
    QLabel* heading_;
    TokenBalanceCard* card_;
    PurchaseTokenFilterBar* filter_;
    TabController* tabs_;
    CommonTabBar* tabBar_;
    PurchaseTokenLedgerBody* ledger_;
};
