#pragma once

#include "features/expense_approver/domain/entities/expense_approver_row.h"
#include "features/expense_approver/presentation/form/expense_approver_form_state.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>

// The create or edit form of one card (none for a new card).
class ExpenseApproverFormNotifier : public Notifier<ExpenseApproverFormState> {
public:
    static constexpr char logName[] = "ExpenseApproverFormNotifier";

    explicit ExpenseApproverFormNotifier(std::optional<ExpenseApproverRow> row);

    void setAmount(std::optional<qint64> amount);
    // Another type empties the chosen approvers; the same type changes nothing.
    void setSubjectType(ApproverSubjectType type);
    void setRefIds(const QStringList& ids);
    void setDepartmentIds(const QStringList& ids);
    void setApplyToPending(ApplyToPending answer);
    void clearError();
    // Creates, or asks the pending impact and updates; does nothing while a save runs, once
    // one has succeeded, when the draft can not be sent or when nothing changed.
    QCoro::Task<void> submit();

protected:
    ExpenseApproverFormState build(Ref& ref) override;

private:
    std::optional<ExpenseApproverRow> row_;
};
