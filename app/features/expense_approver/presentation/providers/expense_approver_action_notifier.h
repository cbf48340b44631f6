#pragma once

#include "features/expense_approver/domain/entities/expense_approver_enums.h"
#include "features/expense_approver/domain/entities/expense_approver_row.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// The archive or restore run of the page.
struct ExpenseApproverActionState {
    // The card whose request is running.
    std::optional<QString> busyId;
    // Until the page has shown them.
    std::optional<QString> error;
    bool success = false;

    bool operator==(const ExpenseApproverActionState&) const = default;
};

// The page's question before an archive or restore: told whether tickets in progress are
// touched, it gives an answer, or none when the user cancels.
using ExpenseImpactQuestion =
    std::function<QCoro::Task<std::optional<ApplyToPending>>(bool impactRequired)>;

// Archives and restores one card at a time.
class ExpenseApproverActionNotifier : public Notifier<ExpenseApproverActionState> {
public:
    static constexpr char logName[] = "ExpenseApproverActionNotifier";

    QCoro::Task<void> archive(ExpenseApproverRow row, ExpenseImpactQuestion ask);
    QCoro::Task<void> restore(ExpenseApproverRow row, ExpenseImpactQuestion ask);
    // Keeps the busy card.
    void clearMessages();

protected:
    ExpenseApproverActionState build(Ref& ref) override;

private:
    QCoro::Task<void> run(bool archive, ExpenseApproverRow row, ExpenseImpactQuestion ask);
};
