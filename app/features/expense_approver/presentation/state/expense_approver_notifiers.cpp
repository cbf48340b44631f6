/*
 * Holds the state behind the approver page: its query, the cards, the archive or restore run, the
 * picker options and the merged change logs. The card fetch watches the query, so a new tab,
 * search or filter leads to a new fetch. After a save, archive or restore the loaded list is
 * patched in place where the outcome is known, and a save that can't be placed triggers a refetch.
 * Failures take two ways: a fetch throws out of its build, while an action stores the message in
 * its state for the page to show.
 */
#include "features/expense_approver/presentation/state/expense_approver_notifiers.h"

#include "core/logging/dev_log.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/expense_approver/domain/repositories/expenses_approver_repository.h"
#include "features/expense_approver/presentation/expense_approver_providers.h"
#include "features/organization_chart/domain/repositories/organization_repository.h"
#include "features/organization_chart/presentation/organization_providers.h"

#include <algorithm>
#include <vector>

namespace {

// One page of a subject's log is all the history shows of it.
constexpr qsizetype kExpenseChangeLogPerSubject = 20;

} // namespace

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

// An empty id inside Changes means no change, so dropping the filter needs the separate flag: an
// empty id sets clearApprover, a given id leaves it false.
void ExpenseApproverQueryNotifier::filterByApprover(const std::optional<QString>& id) {
    setState(state().copyWith({.approverId = id, .clearApprover = !id}));
}

// A strict order, as std::stable_sort requires: two cards equal in amount and sort order give
// false both ways. Amount 500 with order 2, 500 with order 1 and 900 with order 3 come out as 900,
// 500 with order 1, 500 with order 2.
bool ExpenseApproverCardsNotifier::byCeiling(const ExpenseApproverRow& a,
                                             const ExpenseApproverRow& b) {
    if (a.amount != b.amount) {
        return a.amount > b.amount;
    }
    return a.sortOrder < b.sortOrder;
}

QCoro::Task<QList<ExpenseApproverRow>> ExpenseApproverCardsNotifier::build(Ref& ref) {
    // The company itself isn't used here; watching it is what ties the list to the company.
    ref.watch(currentCompanyProvider);
    // Copied before the wait, so tab, search and approver of one request belong to the same query
    // even if the user changes it meanwhile.
    const ExpenseApproverQuery query = ref.watch(expenseApproverQueryProvider).state();
    const std::shared_ptr<ExpensesApproverRepository> repository =
        ref.watch(expensesApproverRepositoryProvider);
    QCoro::Task<Result<ExpenseApproverTable>> loading =
        repository->getCards(query.approverId, query.search, query.status);
    const Result<ExpenseApproverTable> result = co_await loading;
    // A failed result throws here, so a failure can't pass for an empty list.
    const QList<ExpenseApproverRow> rows = result.valueOrThrow().rows;
    co_return rows;
}

// Leaves the state alone before the first load and during a fetch, whose result will replace the
// list anyway. An id that isn't listed changes nothing.
void ExpenseApproverCardsNotifier::remove(const QString& id) {
    if (!state().hasValue() || state().isLoading()) {
        return;
    }
    QList<ExpenseApproverRow> rows = state().value();
    rows.removeIf([&id](const ExpenseApproverRow& row) { return row.id == id; });
    setData(std::move(rows));
}

// Called outside build, so the query is read and not watched.
void ExpenseApproverCardsNotifier::applySaved(const ExpenseApproverRow& saved) {
    const ExpenseApproverQuery query = ref().read(expenseApproverQueryProvider).state();
    const bool loaded = state().hasValue() && !state().isLoading() && !state().hasError();
    // With a search or approver filter on, it can't be told here whether the saved card matches,
    // so the repository has to decide.
    if (!loaded || query.isNarrowed()) {
        ref().invalidateSelf();
        return;
    }
    if (query.status != ExpenseApproverStatus::active) {
        return;
    }
    QList<ExpenseApproverRow> rows = state().value();
    // Dropping the card by id first lets a new and an edited card take the same path without a
    // duplicate. With amounts 900, 500 and 300, saving the 500 card as 1000 gives 1000, 900, 300.
    rows.removeIf([&saved](const ExpenseApproverRow& row) { return row.id == saved.id; });
    rows.append(saved);
    // The saved card was appended last, so on a full tie the stable sort leaves it after the cards
    // already there.
    std::stable_sort(rows.begin(), rows.end(), byCeiling);
    setData(std::move(rows));
}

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

// If busyId were dropped too, run() would accept a second action while the first request is still
// out.
void ExpenseApproverActionNotifier::clearMessages() {
    setState({.busyId = state().busyId, .error = std::nullopt, .success = false});
}

// Checks the pending impact, asks the user, then sends the request. The row and the question are
// taken by value, because the coroutine uses them after its suspensions, when the caller's objects
// may be gone.
QCoro::Task<void> ExpenseApproverActionNotifier::run(bool archive, ExpenseApproverRow row,
                                                     ExpenseImpactQuestion ask) {
    // One busy card blocks the whole page, not just itself: a further call ends at once and leaves
    // the state as it is.
    if (state().busyId) {
        co_return;
    }
    setState({.busyId = row.id, .error = std::nullopt, .success = false});
    const std::shared_ptr<ExpensesApproverRepository> repository =
        ref().read(expensesApproverRepositoryProvider);
    // Tested after every co_await and before state or ref are used again, since the notifier may
    // have gone away during the wait. In that case the run ends silently.
    const LifetimeToken alive = guard();
    const QString log = QString::fromLatin1(logName);

    QCoro::Task<Result<ExpensePendingImpact>> checking = repository->getPendingImpact();
    const Result<ExpensePendingImpact> impact = co_await checking;
    if (!alive) {
        co_return;
    }
    // Without a known impact the user can't be asked properly, so the run stops before the
    // question, reports the message and frees the card.
    if (const Failure* failure = impact.failure()) {
        devLog(QStringLiteral("Pending impact failed: ") + failure->message, log);
        setState({.busyId = std::nullopt, .error = failure->message, .success = false});
        co_return;
    }
    // Idle while the user answers.
    setState({});
    // The question is asked in either case; requiresConfirmation only tells it which case it is.
    // success() can be dereferenced because the failure has already returned.
    QCoro::Task<std::optional<ApplyToPending>> asking =
        ask(impact.success()->data.requiresConfirmation);
    const std::optional<ApplyToPending> answer = co_await asking;
    // A cancel needs no clean-up, as the state was set to idle before the question.
    if (!alive || !answer) {
        co_return;
    }

    // Marked busy before the request is created, because a QCoro task starts running as soon as it
    // is called.
    setState({.busyId = row.id, .error = std::nullopt, .success = false});
    QCoro::Task<Result<ExpenseApproverRow>> action = archive
                                                         ? repository->archiveCard(row.id, *answer)
                                                         : repository->restoreCard(row.id, *answer);
    const Result<ExpenseApproverRow> result = co_await action;
    if (!alive) {
        co_return;
    }
    // The list shows one status at a time, so the card leaves it after an archive as well as after
    // a restore. The change logs are invalidated without naming a row, so the refresh isn't
    // limited to this card.
    if (result.success()) {
        ref().read(expenseApproverCardsProvider).remove(row.id);
        ref().invalidate(expenseChangeLogProvider);
        setState({.busyId = std::nullopt, .error = std::nullopt, .success = true});
        co_return;
    }
    const QString message = result.failure()->message;
    devLog(QStringLiteral("Archive/restore failed: ") + message, log);
    setState({.busyId = std::nullopt, .error = message, .success = false});
}

QCoro::Task<QList<ExpenseApproverOption>> ExpenseApproverPositionsNotifier::build(Ref& ref) {
    ref.watch(currentCompanyProvider);
    const std::shared_ptr<ExpensesApproverRepository> repository =
        ref.watch(expensesApproverRepositoryProvider);
    QCoro::Task<Result<QList<ExpenseApproverOption>>> loading = repository->getPositions();
    const Result<QList<ExpenseApproverOption>> result = co_await loading;
    const QList<ExpenseApproverOption> options = result.valueOrThrow();
    co_return options;
}

QCoro::Task<QList<ExpenseApproverOption>> ExpenseApproverDepartmentsNotifier::build(Ref& ref) {
    ref.watch(currentCompanyProvider);
    const std::shared_ptr<OrganizationRepository> repository =
        ref.watch(organizationRepositoryProvider);
    QCoro::Task<Result<QList<Department>>> loading = repository->getActiveDepartments();
    const Result<QList<Department>> result = co_await loading;
    QList<ExpenseApproverOption> options;
    // A department is reduced to its id and name, and the option's third field stays empty.
    for (const Department& department : result.valueOrThrow()) {
        options.append({department.id, department.name, std::nullopt});
    }
    co_return options;
}

ExpenseChangeLogNotifier::ExpenseChangeLogNotifier(ExpenseApproverRow row) : row_(std::move(row)) {
}

// A dated entry goes before an undated one, and two undated ones count as equal, which keeps the
// order strict. The input none A, 3 May, none B, 5 May becomes 5 May, 3 May, none A, none B.
void ExpenseChangeLogNotifier::sortNewestFirst(QList<ExpenseChangeLogEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ExpenseChangeLogEntry& a, const ExpenseChangeLogEntry& b) {
                         if (!a.createdAt || !b.createdAt) {
                             return a.createdAt.has_value() && !b.createdAt.has_value();
                         }
                         return *a.createdAt > *b.createdAt;
                     });
}

// A card without subjects sends nothing and gives an empty history.
QCoro::Task<QList<ExpenseChangeLogEntry>> ExpenseChangeLogNotifier::build(Ref& ref) {
    const std::shared_ptr<ExpensesApproverRepository> repository =
        ref.watch(expensesApproverRepositoryProvider);
    // Every request goes out before the first answer is awaited.
    std::vector<QCoro::Task<Result<PaginatedChangeLog>>> requests;
    requests.reserve(std::size_t(row_.subjects.size()));
    for (const ExpenseApproverOption& subject : row_.subjects) {
        requests.push_back(repository->getChangeLog(subject.id));
    }
    std::vector<Result<PaginatedChangeLog>> results;
    results.reserve(requests.size());
    // Awaited in subject order while all of them are running, so the wait is about that of the
    // slowest request and not the sum.
    for (QCoro::Task<Result<PaginatedChangeLog>>& request : requests) {
        const Result<PaginatedChangeLog> result = co_await request;
        results.push_back(result);
    }
    QList<ExpenseChangeLogEntry> merged;
    // Unwrapped after all the waits: one failed subject fails the whole history, but only once
    // every request has ended.
    for (const Result<PaginatedChangeLog>& result : results) {
        const QList<ExpenseChangeLogEntry> entries = result.valueOrThrow().entries;
        // The cap applies to each subject before merging, and mid() accepts shorter lists. Logs of
        // 50, 20 and 5 entries give 20 + 20 + 5 = 45.
        merged.append(entries.mid(0, kExpenseChangeLogPerSubject));
    }
    sortNewestFirst(merged);
    co_return merged;
}
