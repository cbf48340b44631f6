/*
 * Flattens a card request into an ordered list of text fields, with the answer about running
 * requests last or left out.
 */
#include "features/expense_approver/domain/entities/expense_approver_request.h"

ExpenseFormFields ExpenseApproverRequest::toFormData(ApplyToPending answer) const {
    ExpenseFormFields fields;
    fields.append({QStringLiteral("subject_type"), expense_enums::key(subjectType)});
    fields.append({QStringLiteral("amount"), expenseAmountToPayload(amount)});
    // Ids a and b become ref_ids[0] = a and ref_ids[1] = b; an empty list writes no field at all.
    for (qsizetype i = 0; i < refIds.size(); ++i) {
        fields.append({QStringLiteral("ref_ids[%1]").arg(i), refIds.at(i)});
    }
    for (qsizetype i = 0; i < departmentIds.size(); ++i) {
        fields.append({QStringLiteral("department_ids[%1]").arg(i), departmentIds.at(i)});
    }
    // For `none` this appends an empty list, which adds nothing.
    fields.append(impactFormData(answer));
    return fields;
}

ExpenseFormFields ExpenseApproverRequest::impactFormData(ApplyToPending answer) {
    if (answer == ApplyToPending::none) {
        return {};
    }
    return {{QStringLiteral("apply_to_pending"), expense_enums::key(answer)}};
}

QString expenseAmountToPayload(qint64 amount) {
    return QString::number(amount);
}
