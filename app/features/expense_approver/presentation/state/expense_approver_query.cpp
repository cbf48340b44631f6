#include "features/expense_approver/presentation/state/expense_approver_query.h"

ExpenseApproverQuery ExpenseApproverQuery::copyWith(const Changes& changes) const {
    ExpenseApproverQuery next = *this;
    if (changes.status) {
        next.status = *changes.status;
    }
    if (changes.search) {
        next.search = *changes.search;
    }
    if (changes.clearApprover) {
        next.approverId.reset();
    } else if (changes.approverId) {
        next.approverId = changes.approverId;
    }
    return next;
}

bool ExpenseApproverQuery::isNarrowed() const {
    return !search.trimmed().isEmpty() || approverId.has_value();
}
