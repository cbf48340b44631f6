#pragma once

#include "features/expense_approver/domain/entities/expense_approver_row.h"
#include "features/expense_approver/domain/entities/expense_change_log_entry.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

// The merged change logs of a card's subjects, newest first, undated entries last.
class ExpenseChangeLogNotifier : public AsyncNotifier<QList<ExpenseChangeLogEntry>> {
public:
    explicit ExpenseChangeLogNotifier(ExpenseApproverRow row);

    // Later first; undated after every dated entry, in their order.
    static void sortNewestFirst(QList<ExpenseChangeLogEntry>& entries);

protected:
    QCoro::Task<QList<ExpenseChangeLogEntry>> build(Ref& ref) override;

private:
    ExpenseApproverRow row_;
};
