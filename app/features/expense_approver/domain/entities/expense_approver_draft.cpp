/*
 * Carries a card's values from a row into an editable draft and from the draft into a request.
 * Options shrink to their ids on the way in, and edits produce new drafts while the old one stays
 * as it was. Equality and hash both ignore the order of the ids, so picking the same ids in
 * another order is no difference; the two must be changed together.
 */
#include "features/expense_approver/domain/entities/expense_approver_draft.h"

#include "features/expense_approver/domain/entities/expense_approver_row.h"
#include "utils/common/apply_change.h"

#include <algorithm>

namespace {

QStringList expenseDraftIdsOf(const QList<ExpenseApproverOption>& options) {
    QStringList ids;
    ids.reserve(options.size());
    for (const ExpenseApproverOption& option : options) {
        ids.append(option.id);
    }
    return ids;
}

// Takes the list by value, so sorting for a comparison leaves the draft's own order, which
// toRequest() sends, untouched.
QStringList expenseDraftSorted(QStringList ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

ExpenseApproverDraft ExpenseApproverDraft::fromRow(const ExpenseApproverRow& row) {
    return {row.subjectType, expenseDraftIdsOf(row.subjects), expenseDraftIdsOf(row.departments),
            row.amount};
}

ExpenseApproverDraft ExpenseApproverDraft::copyWith(const Changes& changes) const {
    ExpenseApproverDraft next = *this;
    applyChange(next.subjectType, changes.subjectType);
    applyChange(next.refIds, changes.refIds);
    applyChange(next.departmentIds, changes.departmentIds);
    // None is itself a valid amount, hence the function: an empty one keeps the amount, one that
    // returns none clears it.
    if (changes.amount) {
        next.amount = changes.amount();
    }
    return next;
}

ExpenseApproverRequest ExpenseApproverDraft::toRequest() const {
    return {subjectType, refIds, departmentIds, amount.value_or(0)};
}

// For example, the ids a, b, a equal b, a, a but not a, b.
bool ExpenseApproverDraft::operator==(const ExpenseApproverDraft& other) const {
    return subjectType == other.subjectType && amount == other.amount &&
           expenseDraftSorted(refIds) == expenseDraftSorted(other.refIds) &&
           expenseDraftSorted(departmentIds) == expenseDraftSorted(other.departmentIds);
}

std::size_t qHash(const ExpenseApproverDraft& draft, std::size_t seed) noexcept {
    // The sum of the ids' hashes does not depend on their order but counts repeats.
    const auto unordered = [](const QStringList& ids) {
        std::size_t sum = 0;
        for (const QString& id : ids) {
            sum += qHash(id);
        }
        return sum;
    };
    // Whether there is an amount is hashed beside its value, because none and 0 are unequal drafts
    // although both give 0 here.
    return qHashMulti(seed, int(draft.subjectType), unordered(draft.refIds),
                      unordered(draft.departmentIds), draft.amount.has_value(),
                      draft.amount.value_or(0));
}
