/*
 * Builds one history from the change logs of a card's subjects. build() starts a request per
 * subject, collects the answers, cuts each log to its page limit and sorts the merged list.
 */
#include "features/expense_approver/presentation/providers/expense_change_log_notifier.h"

#include "features/expense_approver/domain/repositories/expenses_approver_repository.h"
#include "features/expense_approver/presentation/expense_approver_providers.h"

#include <algorithm>
#include <vector>

namespace {

// One page of a subject's log is all the history shows of it.
constexpr qsizetype kExpenseChangeLogPerSubject = 20;

} // namespace

ExpenseChangeLogNotifier::ExpenseChangeLogNotifier(ExpenseApproverRow row) : row_(std::move(row)) {
}

void ExpenseChangeLogNotifier::sortNewestFirst(QList<ExpenseChangeLogEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ExpenseChangeLogEntry& a, const ExpenseChangeLogEntry& b) {
                         // With a date missing, `a` goes first only if it alone has one. Two
                         // undated entries compare as equal, which keeps the ordering strict and
                         // lets the stable sort leave them as they came.
                         if (!a.createdAt || !b.createdAt) {
                             return a.createdAt.has_value() && !b.createdAt.has_value();
                         }
                         return *a.createdAt > *b.createdAt;
                     });
}

QCoro::Task<QList<ExpenseChangeLogEntry>> ExpenseChangeLogNotifier::build(Ref& ref) {
    const std::shared_ptr<ExpensesApproverRepository> repository =
        ref.watch(expensesApproverRepositoryProvider);
    // Every request goes out before the first answer is awaited.
    std::vector<QCoro::Task<Result<PaginatedChangeLog>>> requests;
    requests.reserve(std::size_t(row_.subjects.size()));
    for (const ExpenseApproverOption& subject : row_.subjects) {
        // A QCoro task starts running when it is called, so this loop sends the requests side by
        // side.
        requests.push_back(repository->getChangeLog(subject.id));
    }
    std::vector<Result<PaginatedChangeLog>> results;
    results.reserve(requests.size());
    for (QCoro::Task<Result<PaginatedChangeLog>>& request : requests) {
        const Result<PaginatedChangeLog> result = co_await request;
        results.push_back(result);
    }
    QList<ExpenseChangeLogEntry> merged;
    for (const Result<PaginatedChangeLog>& result : results) {
        // Failures surface only here, after every request was awaited. One failed log throws away
        // the whole history instead of showing it with a gap.
        const QList<ExpenseChangeLogEntry> entries = result.valueOrThrow().entries;
        // A log of 5 entries gives 5, one of 30 gives its first 20.
        merged.append(entries.mid(0, kExpenseChangeLogPerSubject));
    }
    sortNewestFirst(merged);
    co_return merged;
}
