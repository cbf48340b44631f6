#pragma once

#include "features/expense_approver/domain/entities/expense_approver_enums.h"

#include <QList>
#include <QPair>
#include <QStringList>

// Form fields in the order written.
using ExpenseFormFields = QList<QPair<QString, QString>>;

// What a create or an update of a card sends.
struct ExpenseApproverRequest {
    ApproverSubjectType subjectType = ApproverSubjectType::position;
    // In the chosen order.
    QStringList refIds;
    QStringList departmentIds;
    qint64 amount = 0;

    // subject_type, amount, ref_ids[i], department_ids[i], then the answer's field.
    ExpenseFormFields toFormData(ApplyToPending answer = ApplyToPending::none) const;
    // "apply_to_pending" with the answer's key; nothing for `none`.
    static ExpenseFormFields impactFormData(ApplyToPending answer);

    bool operator==(const ExpenseApproverRequest&) const = default;
};

// An amount as sent: its decimal digits, "-" first when negative.
QString expenseAmountToPayload(qint64 amount);
