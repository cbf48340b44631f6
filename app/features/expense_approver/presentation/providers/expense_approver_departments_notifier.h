/*
 * Declares the async notifier behind the form's department picker; its list comes from build()
 * alone, with no editing methods.
 */
#pragma once

#include "features/expense_approver/domain/entities/expense_approver_row.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

// The company's active departments as options.
class ExpenseApproverDepartmentsNotifier : public AsyncNotifier<QList<ExpenseApproverOption>> {
protected:
    QCoro::Task<QList<ExpenseApproverOption>> build(Ref& ref) override;
};
