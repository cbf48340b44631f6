#include "features/expense_approver/presentation/form/expense_approver_form_state.h"

ExpenseApproverFormState ExpenseApproverFormState::copyWith(const Changes& changes) const {
    ExpenseApproverFormState next = *this;
    if (changes.draft) {
        next.draft = *changes.draft;
    }
    if (changes.applyToPending) {
        next.applyToPending = *changes.applyToPending;
    }
    if (changes.isSubmitting) {
        next.isSubmitting = *changes.isSubmitting;
    }
    if (changes.clearError) {
        next.error.reset();
    } else if (changes.error) {
        next.error = changes.error;
    }
    if (changes.saved) {
        next.saved = *changes.saved;
    }
    return next;
}

bool ExpenseApproverFormState::hasChanges() const {
    return !initial || !(draft == *initial);
}

bool ExpenseApproverFormState::canSubmit() const {
    return !draft.refIds.isEmpty() && !draft.departmentIds.isEmpty() &&
           draft.amount.value_or(0) > 0;
}
