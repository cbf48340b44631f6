#pragma once

#include "features/expense_approver/domain/entities/expense_approver_enums.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_subscription.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class CommonButton;
class CommonOutlinedButton;
class ExpenseImpactOption;
class ExpenseSheetHeader;
class ProviderContainer;

// The confirm sheet's choice: true while the change is to apply to tickets in progress.
class ExpenseAppliesToInProgressNotifier : public Notifier<bool> {
public:
    void set(bool applies) { setState(applies); }

protected:
    bool build(Ref&) override { return true; }
};
extern const NotifierProvider<ExpenseAppliesToInProgressNotifier>
    expenseAppliesToInProgressProvider;

// Asks whether a change applies to tickets in progress; closes with the answer's key.
class ConfirmExpenseUpdateSideSheet : public QWidget {
    Q_OBJECT
public:
    explicit ConfirmExpenseUpdateSideSheet(ProviderContainer& container, QWidget* parent = nullptr);

    ExpenseSheetHeader* header() const { return header_; }
    QList<ExpenseImpactOption*> options() const { return options_; }
    CommonOutlinedButton* cancelButton() const { return cancel_; }
    CommonButton* confirmButton() const { return confirm_; }

private:
    void close(std::optional<ApplyToPending> answer);

    ProviderContainer& container_;
    ProviderSubscription choiceSub_;
    ExpenseSheetHeader* header_;
    QList<ExpenseImpactOption*> options_;
    CommonOutlinedButton* cancel_;
    CommonButton* confirm_;
};

// Opens the sheet from the right (520 wide on a desktop-sized window, else the window's
// width); `recompute` or `keep`, or none when it is closed any other way.
QCoro::Task<std::optional<ApplyToPending>>
showConfirmExpenseUpdateSideSheet(ProviderContainer& container, QWidget* context);
