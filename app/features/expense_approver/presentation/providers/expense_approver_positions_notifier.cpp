/*
 * Loads the positions that can be chosen as approvers. The repository already answers in options,
 * so the list is passed on unconverted.
 */
#include "features/expense_approver/presentation/providers/expense_approver_positions_notifier.h"

#include "features/company/presentation/current_company_providers.h"
#include "features/expense_approver/domain/repositories/expenses_approver_repository.h"
#include "features/expense_approver/presentation/expense_approver_providers.h"

QCoro::Task<QList<ExpenseApproverOption>> ExpenseApproverPositionsNotifier::build(Ref& ref) {
    // Watched only so that a company switch reruns build().
    ref.watch(currentCompanyProvider);
    const std::shared_ptr<ExpensesApproverRepository> repository =
        ref.watch(expensesApproverRepositoryProvider);
    QCoro::Task<Result<QList<ExpenseApproverOption>>> loading = repository->getPositions();
    const Result<QList<ExpenseApproverOption>> result = co_await loading;
    // Throws when the request failed, so a failure never reads as an empty list.
    const QList<ExpenseApproverOption> options = result.valueOrThrow();
    co_return options;
}
