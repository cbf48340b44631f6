/*
 * Copies the form state with chosen fields replaced, and judges from the draft whether there is
 * something to save and whether it may be sent.
 */
#include "features/expense_approver/presentation/form/expense_approver_form_state.h"

#include "utils/common/apply_change.h"

ExpenseApproverFormState ExpenseApproverFormState::copyWith(const Changes& changes) const {
    ExpenseApproverFormState next = *this;
    applyChange(next.draft, changes.draft);
    applyChange(next.applyToPending, changes.applyToPending);
    applyChange(next.isSubmitting, changes.isSubmitting);
    applyChange(next.error, changes.error, changes.clearError);
    applyChange(next.saved, changes.saved);
    return next;
}

bool ExpenseApproverFormState::hasChanges() const {
    // Without a starting draft the first test already decides, so the empty optional is not
    // dereferenced.
    return !initial || !(draft == *initial);
}

bool ExpenseApproverFormState::canSubmit() const {
    return !draft.refIds.isEmpty() && !draft.departmentIds.isEmpty() &&
           draft.amount.value_or(0) > 0;
}
