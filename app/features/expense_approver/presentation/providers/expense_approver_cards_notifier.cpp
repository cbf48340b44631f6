/*
 * Loads the cards for the current query and, after a save or a removal, adjusts the loaded list in
 * place where it can instead of asking the repository again. Everything build watches starts a new
 * load when it changes.
 */
#include "features/expense_approver/presentation/providers/expense_approver_cards_notifier.h"

#include "features/company/presentation/current_company_providers.h"
#include "features/expense_approver/domain/repositories/expenses_approver_repository.h"
#include "features/expense_approver/presentation/expense_approver_providers.h"

#include <algorithm>

bool ExpenseApproverCardsNotifier::byCeiling(const ExpenseApproverRow& a,
                                             const ExpenseApproverRow& b) {
    // Highest amount first, ties by ascending sortOrder: 500, then 300 with order 1, then 300 with
    // order 2.
    if (a.amount != b.amount) {
        return a.amount > b.amount;
    }
    return a.sortOrder < b.sortOrder;
}

QCoro::Task<QList<ExpenseApproverRow>> ExpenseApproverCardsNotifier::build(Ref& ref) {
    // The value is not used; watching it makes a change of company load the cards again.
    ref.watch(currentCompanyProvider);
    const ExpenseApproverQuery query = ref.watch(expenseApproverQueryProvider).state();
    const std::shared_ptr<ExpensesApproverRepository> repository =
        ref.watch(expensesApproverRepositoryProvider);
    QCoro::Task<Result<ExpenseApproverTable>> loading =
        repository->getCards(query.approverId, query.search, query.status);
    const Result<ExpenseApproverTable> result = co_await loading;
    // A failed result leaves the coroutine as an exception here, so no rows are returned for it.
    const QList<ExpenseApproverRow> rows = result.valueOrThrow().rows;
    co_return rows;
}

void ExpenseApproverCardsNotifier::remove(const QString& id) {
    if (!state().hasValue() || state().isLoading()) {
        return;
    }
    QList<ExpenseApproverRow> rows = state().value();
    rows.removeIf([&id](const ExpenseApproverRow& row) { return row.id == id; });
    setData(std::move(rows));
}

void ExpenseApproverCardsNotifier::applySaved(const ExpenseApproverRow& saved) {
    const ExpenseApproverQuery query = ref().read(expenseApproverQueryProvider).state();
    const bool loaded = state().hasValue() && !state().isLoading() && !state().hasError();
    // Whether the saved card fits a search or an approver filter is not decided here, so a
    // narrowed list is loaded again, as is one that is not fully loaded.
    if (!loaded || query.isNarrowed()) {
        ref().invalidateSelf();
        return;
    }
    if (query.status != ExpenseApproverStatus::active) {
        return;
    }
    QList<ExpenseApproverRow> rows = state().value();
    // Taking out the old row first lets one path serve both cases: an edited card is replaced, a
    // new one is just added.
    rows.removeIf([&saved](const ExpenseApproverRow& row) { return row.id == saved.id; });
    rows.append(saved);
    // Sorted again because a changed amount can move the card; on a full tie the saved card stays
    // behind the others.
    std::stable_sort(rows.begin(), rows.end(), byCeiling);
    setData(std::move(rows));
}
