/*
 * Derives changed copies of the page's query, where an unset change keeps the old value, and tells
 * whether search or approver narrows it beyond the tab.
 */
#include "features/expense_approver/presentation/state/expense_approver_query.h"

#include "utils/common/apply_change.h"

ExpenseApproverQuery ExpenseApproverQuery::copyWith(const Changes& changes) const {
    ExpenseApproverQuery next = *this;
    applyChange(next.status, changes.status);
    applyChange(next.search, changes.search);
    applyChange(next.approverId, changes.approverId, changes.clearApprover);
    return next;
}

bool ExpenseApproverQuery::isNarrowed() const {
    return !search.trimmed().isEmpty() || approverId.has_value();
}
