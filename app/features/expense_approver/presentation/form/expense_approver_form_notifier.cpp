/*
 * Runs the form of one card, from filling in the draft to saving it. The setters replace the state
 * with an edited copy, and submit() sends the draft: a new card goes out at once, an existing one
 * only after a check of the running requests has decided which answer goes along. The outcome ends
 * up in the state as saved or as an error message. A success also updates the loaded card list and
 * invalidates the change logs.
 */
#include "features/expense_approver/presentation/form/expense_approver_form_notifier.h"

#include "core/logging/dev_log.h"
#include "features/expense_approver/domain/repositories/expenses_approver_repository.h"
#include "features/expense_approver/presentation/expense_approver_form_providers.h"
#include "features/expense_approver/presentation/expense_approver_providers.h"
#include "framework/state/provider_container.h"

// None stands for a new card. The row also decides in submit() between create and update and
// supplies the id to update.
ExpenseApproverFormNotifier::ExpenseApproverFormNotifier(std::optional<ExpenseApproverRow> row)
    : row_(std::move(row)) {
}

ExpenseApproverFormState ExpenseApproverFormNotifier::build(Ref&) {
    ExpenseApproverFormState state;
    if (row_) {
        state.draft = ExpenseApproverDraft::fromRow(*row_);
        // The draft as opened is kept for comparison, so an untouched card starts with both equal.
        // A new card leaves `initial` at its default.
        state.initial = state.draft;
    }
    return state;
}

void ExpenseApproverFormNotifier::setAmount(std::optional<qint64> amount) {
    // The amount is wrapped in a function so that none reaches copyWith() as "clear it" and not as
    // "leave it".
    setState(state().copyWith(
        {.draft = state().draft.copyWith({.amount = [amount] { return amount; }})}));
}

void ExpenseApproverFormNotifier::setSubjectType(ApproverSubjectType type) {
    // Choosing the current type again must stop here, or the reset below would throw away the
    // selected ids.
    if (type == state().draft.subjectType) {
        return;
    }
    // The ids name positions or persons depending on the type, so they cannot survive a switch;
    // departments and amount are kept.
    setState(state().copyWith(
        {.draft = state().draft.copyWith({.subjectType = type, .refIds = QStringList()})}));
}

void ExpenseApproverFormNotifier::setRefIds(const QStringList& ids) {
    setState(state().copyWith({.draft = state().draft.copyWith({.refIds = ids})}));
}

void ExpenseApproverFormNotifier::setDepartmentIds(const QStringList& ids) {
    setState(state().copyWith({.draft = state().draft.copyWith({.departmentIds = ids})}));
}

void ExpenseApproverFormNotifier::setApplyToPending(ApplyToPending answer) {
    setState(state().copyWith({.applyToPending = answer}));
}

void ExpenseApproverFormNotifier::clearError() {
    setState(state().copyWith({.clearError = true}));
}

QCoro::Task<void> ExpenseApproverFormNotifier::submit() {
    // Once saved the sheet is closing; a second save would store the card twice.
    if (state().isSubmitting || state().saved || !state().canSubmit() || !state().hasChanges()) {
        co_return;
    }
    // Closing the sheet must not abandon a save that is out.
    const KeepAliveLink keepAlive = ref().keepAlive();
    // Taken before the first co_await and tested after the waits, before state() or ref() is
    // touched again.
    const LifetimeToken alive = guard();
    // Set before anything is awaited, so that a second submit() during the save returns at the
    // check above.
    setState(state().copyWith({.isSubmitting = true, .clearError = true}));
    // A snapshot: edits made while the check or the save is out do not alter what is sent. The
    // answer, by contrast, is read from the state after the check.
    const ExpenseApproverRequest request = state().draft.toRequest();
    const std::shared_ptr<ExpensesApproverRepository> repository =
        ref().read(expensesApproverRepositoryProvider);

    // Exactly one branch fills this before it is read below; the early exits in between return
    // from the coroutine.
    std::optional<Result<ExpenseApproverRow>> saved;
    if (!row_) {
        QCoro::Task<Result<ExpenseApproverRow>> creating = repository->createCard(request);
        // Named first: GCC 12 mishandles a co_await inside a call's argument.
        Result<ExpenseApproverRow> created = co_await creating;
        saved.emplace(std::move(created));
    } else {
        QCoro::Task<Result<ExpensePendingImpact>> checking = repository->getPendingImpact();
        const Result<ExpensePendingImpact> impact = co_await checking;
        if (!alive) {
            co_return;
        }
        // Without a known impact no update is sent; the form shows the message and can be
        // submitted again.
        if (const Failure* failure = impact.failure()) {
            devLogAs<ExpenseApproverFormNotifier>(QStringLiteral("Pending impact failed: ") +
                                                  failure->message);
            setState(state().copyWith({.isSubmitting = false, .error = failure->message}));
            co_return;
        }
        // The failure case has returned above, so success() can be dereferenced. If no
        // confirmation is required, a `recompute` chosen earlier is replaced by `none`, for which
        // impactFormData() writes no field.
        const ApplyToPending answer = impact.success()->data.requiresConfirmation
                                          ? state().applyToPending
                                          : ApplyToPending::none;
        QCoro::Task<Result<ExpenseApproverRow>> updating =
            repository->updateCard(row_->id, request, answer);
        Result<ExpenseApproverRow> updated = co_await updating;
        saved.emplace(std::move(updated));
    }
    // The request has already been answered at this point; only the updates on this side are
    // skipped.
    if (!alive) {
        co_return;
    }
    if (const auto* success = saved->success()) {
        // The list may be gone with the page; then there is nothing to update.
        if (ref().container().exists(expenseApproverCardsProvider)) {
            ref().read(expenseApproverCardsProvider).applySaved(success->data);
        }
        // The family is passed without a key: logs are keyed by the whole row, and the saved row
        // may no longer equal the old key.
        ref().invalidate(expenseChangeLogProvider);
        // `saved` stays behind as a lock, since submit() refuses to run while it is set.
        setState(state().copyWith({.isSubmitting = false, .saved = true}));
        co_return;
    }
    // The success case has returned, so the Result holds a failure here.
    const QString message = saved->failure()->message;
    devLogAs<ExpenseApproverFormNotifier>(QStringLiteral("Save failed: ") + message);
    setState(state().copyWith({.isSubmitting = false, .error = message}));
}
