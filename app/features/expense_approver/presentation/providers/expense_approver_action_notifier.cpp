/*
 * Runs an archive or a restore as one coroutine: it checks the pending impact, lets the caller's
 * question fetch an answer, sends the request and then takes the card off the loaded list. Each
 * step is published as a whole new state, from which the page draws its busy mark and its toasts.
 */
#include "features/expense_approver/presentation/providers/expense_approver_action_notifier.h"

#include "core/logging/dev_log.h"
#include "features/expense_approver/domain/repositories/expenses_approver_repository.h"
#include "features/expense_approver/presentation/expense_approver_providers.h"

ExpenseApproverActionState ExpenseApproverActionNotifier::build(Ref&) {
    return {};
}

QCoro::Task<void> ExpenseApproverActionNotifier::archive(ExpenseApproverRow row,
                                                         ExpenseImpactQuestion ask) {
    QCoro::Task<void> running = run(true, std::move(row), std::move(ask));
    co_await running;
}

QCoro::Task<void> ExpenseApproverActionNotifier::restore(ExpenseApproverRow row,
                                                         ExpenseImpactQuestion ask) {
    QCoro::Task<void> running = run(false, std::move(row), std::move(ask));
    co_await running;
}

void ExpenseApproverActionNotifier::clearMessages() {
    // The page calls this a little after the outcome, when another run may have begun; copying
    // busyId keeps that run marked as busy.
    setState({.busyId = state().busyId, .error = std::nullopt, .success = false});
}

QCoro::Task<void> ExpenseApproverActionNotifier::run(bool archive, ExpenseApproverRow row,
                                                     ExpenseImpactQuestion ask) {
    // A call made while a request is marked as running is dropped without a question or a message.
    if (state().busyId) {
        co_return;
    }
    setState({.busyId = row.id, .error = std::nullopt, .success = false});
    const std::shared_ptr<ExpensesApproverRepository> repository =
        ref().read(expensesApproverRepositoryProvider);
    // Taken before the first wait and tested after each one: the notifier may be gone by then, and
    // its state and ref must not be touched.
    const LifetimeToken alive = guard();

    QCoro::Task<Result<ExpensePendingImpact>> checking = repository->getPendingImpact();
    const Result<ExpensePendingImpact> impact = co_await checking;
    if (!alive) {
        co_return;
    }
    // When the impact is unknown the user is not asked and nothing is sent.
    if (const Failure* failure = impact.failure()) {
        devLogAs<ExpenseApproverActionNotifier>(QStringLiteral("Pending impact failed: ") +
                                                failure->message);
        setState({.busyId = std::nullopt, .error = failure->message, .success = false});
        co_return;
    }
    // Idle while the user answers.
    setState({});
    QCoro::Task<std::optional<ApplyToPending>> asking =
        ask(impact.success()->data.requiresConfirmation);
    const std::optional<ApplyToPending> answer = co_await asking;
    // No answer means cancelled. The state was already reset before the question, so there is
    // nothing to undo.
    if (!alive || !answer) {
        co_return;
    }

    // Marks the card again for the second request, after the pause for the question.
    setState({.busyId = row.id, .error = std::nullopt, .success = false});
    QCoro::Task<Result<ExpenseApproverRow>> action = archive
                                                         ? repository->archiveCard(row.id, *answer)
                                                         : repository->restoreCard(row.id, *answer);
    const Result<ExpenseApproverRow> result = co_await action;
    if (!alive) {
        co_return;
    }
    if (result.success()) {
        // Archived or restored, the card no longer belongs to the tab it was on, so it is taken
        // out without loading the list again. The change log is invalidated because it now lacks
        // this change.
        ref().read(expenseApproverCardsProvider).remove(row.id);
        ref().invalidate(expenseChangeLogProvider);
        setState({.busyId = std::nullopt, .error = std::nullopt, .success = true});
        co_return;
    }
    const QString message = result.failure()->message;
    devLogAs<ExpenseApproverActionNotifier>(QStringLiteral("Archive/restore failed: ") + message);
    setState({.busyId = std::nullopt, .error = message, .success = false});
}
