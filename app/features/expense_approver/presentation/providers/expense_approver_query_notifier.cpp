/*
 * Keeps the page's tab, search and approver filter in a single value. Each setter copies the
 * current query with one part changed and publishes it through setState(), so the other parts
 * survive: switching the tab keeps the search text.
 */
#include "features/expense_approver/presentation/providers/expense_approver_query_notifier.h"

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

ExpenseApproverQuery ExpenseApproverQueryNotifier::build(Ref&) {
    return {};
}

void ExpenseApproverQueryNotifier::selectTab(ExpenseApproverStatus status) {
    if (status != state().status) {
        setState(state().copyWith({.status = status}));
    }
}

void ExpenseApproverQueryNotifier::search(const QString& text) {
    if (text != state().search) {
        setState(state().copyWith({.search = text}));
    }
}

void ExpenseApproverQueryNotifier::filterByApprover(const std::optional<QString>& id) {
    // An empty `id` also raises clearApprover, the flag through which copyWith() drops the filter.
    setState(state().copyWith({.approverId = id, .clearApprover = !id}));
}
