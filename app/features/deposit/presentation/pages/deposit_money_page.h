#pragma once

#include "framework/state/provider_subscription.h"

#include <QString>
#include <QWidget>

#include <memory>

class CommonTabBar;
class DepositBalanceCard;
class DepositFilterBar;
class DepositLedgerBody;
class PermissionWidgetRef;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
class TabController;
class CommonOutlinedButton;
struct DepositReceiptDownloadState;

// The company's deposit: the balance card, the ledger's filter, tabs and table, the way to
// the top-up requests and into the top-up flow. While shown it keeps the company's deposit
// channel subscribed, so balance, ledger and requests refresh by themselves; receipt
// outcomes show as toasts.
class DepositMoneyPage : public QWidget {
    Q_OBJECT
public:
    static constexpr char createPermission[] = "create_subscription";

    DepositMoneyPage(ProviderContainer& container, bool embedded, QWidget* parent = nullptr);
    ~DepositMoneyPage() override;

    bool isEmbedded() const { return embedded_; }
    DepositBalanceCard* balanceCard() const { return card_; }
    DepositFilterBar* filterBar() const { return filter_; }
    TabController* tabs() const { return tabs_; }
    CommonTabBar* tabBar() const { return tabBar_; }
    CommonOutlinedButton* requestsButton() const { return requests_; }
    DepositLedgerBody* ledger() const { return ledger_; }
    // The company whose deposit channel the page keeps, empty when none.
    const QString& watchedCompanyId() const { return watchedCompany_; }

    void openCheckout();
    void openRequests();
    void openPolicy();

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildCard();
    void followCompany();
    void onReceipt(const DepositReceiptDownloadState& previous,
                   const DepositReceiptDownloadState& next);
    void retranslate();

    ProviderContainer& container_;
    bool embedded_;
    std::unique_ptr<PermissionWidgetRef> permissions_;
    QVBoxLayout* column_ = nullptr;
    QLabel* heading_;
    DepositBalanceCard* card_ = nullptr;
    DepositFilterBar* filter_;
    TabController* tabs_;
    CommonTabBar* tabBar_;
    CommonOutlinedButton* requests_;
    DepositLedgerBody* ledger_;
    QString watchedCompany_;
    ProviderSubscription socket_;
    ProviderSubscription list_;
    ProviderSubscription receipt_;
};
