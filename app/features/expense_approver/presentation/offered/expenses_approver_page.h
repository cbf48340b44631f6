#pragma once

#include "features/expense_approver/domain/entities/expense_approver_row.h"
#include "features/expense_approver/presentation/providers/expense_approver_action_notifier.h"
#include "features/expense_approver/presentation/providers/expense_approver_query_notifier.h"
#include "framework/state/provider_subscription.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class AsyncValueWidget;
class CommonSearchField;
class CommonSelectDropdown;
class CommonTabBar;
class ExpenseApproverCard;
class ExpenseApproverPageHeader;
class ProviderContainer;
class TabController;

// The expense approver cards of the company on the Active and Archived tabs, with search,
// approver filter, the card form, archive and restore and each card's edit history.
class ExpensesApproverPage : public QWidget {
    Q_OBJECT
public:
    explicit ExpensesApproverPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~ExpensesApproverPage() override;

    ExpenseApproverPageHeader* header() const { return header_; }
    TabController* tabController() const { return tabs_; }
    CommonTabBar* tabBar() const { return tabBar_; }
    CommonSearchField* searchField() const { return search_; }
    CommonSelectDropdown* approverFilter() const { return filter_; }
    AsyncValueWidget* cardList() const { return list_; }
    const QList<ExpenseApproverCard*>& cards() const { return cards_; }

    static constexpr int kSearchDebounceMs = 400;

private:
    QWidget* buildCards(const QList<ExpenseApproverRow>& rows);
    void onActionState(const ExpenseApproverActionState& state);
    void refreshFilter();
    void runAction(const ExpenseApproverRow& row, bool archive);
    // The question before an archive or restore.
    QCoro::Task<std::optional<ApplyToPending>> ask(bool archive, bool impactRequired);

    ProviderContainer& container_;
    ProviderSubscription querySub_;
    ProviderSubscription actionSub_;
    ExpenseApproverPageHeader* header_;
    TabController* tabs_;
    CommonTabBar* tabBar_;
    CommonSearchField* search_;
    CommonSelectDropdown* filter_;
    AsyncValueWidget* list_;
    QList<ExpenseApproverCard*> cards_;
    std::optional<QString> busyId_;
    std::optional<QString> lastError_;
    bool lastSuccess_ = false;
    // The next loading state follows a change of the query, so the old cards go.
    bool queryChanged_ = false;
};
