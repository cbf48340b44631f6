/*
 * Forwards card operations to the shared remote data source and returns each Result as it came,
 * success or failure. The methods all follow one pattern: move the by-value arguments into the
 * data source call, hold the returned task in a local, await it and return the outcome. Nothing is
 * remembered between calls, so they may come in any order as far as this layer is concerned.
 */
#include "features/expense_approver/data/repositories/expenses_approver_repository_impl.h"

#include "features/expense_approver/data/datasources/expenses_approver_remote_datasource.h"

ExpensesApproverRepositoryImpl::ExpensesApproverRepositoryImpl(
    std::shared_ptr<ExpensesApproverRemoteDatasource> datasource)
    : datasource_(std::move(datasource)) {
}

QCoro::Task<Result<ExpenseApproverTable>>
ExpensesApproverRepositoryImpl::getCards(std::optional<QString> approverId, QString search,
                                         ExpenseApproverStatus status) {
    // The task is a local of this coroutine, so it stays alive across the suspension until its
    // result has been read.
    QCoro::Task<Result<ExpenseApproverTable>> call =
        datasource_->getCards(std::move(approverId), std::move(search), status);
    // Being const, the result is copied rather than moved into the returned task.
    const Result<ExpenseApproverTable> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<ExpenseApproverOption>>> ExpensesApproverRepositoryImpl::getPositions() {
    QCoro::Task<Result<QList<ExpenseApproverOption>>> call = datasource_->getPositions();
    const Result<QList<ExpenseApproverOption>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ExpensePendingImpact>> ExpensesApproverRepositoryImpl::getPendingImpact() {
    QCoro::Task<Result<ExpensePendingImpact>> call = datasource_->getPendingImpact();
    const Result<ExpensePendingImpact> result = co_await call;
    co_return result;
}

QCoro::Task<Result<PaginatedChangeLog>>
ExpensesApproverRepositoryImpl::getChangeLog(QString subjectId) {
    QCoro::Task<Result<PaginatedChangeLog>> call = datasource_->getChangeLog(std::move(subjectId));
    const Result<PaginatedChangeLog> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ExpenseApproverRow>>
ExpensesApproverRepositoryImpl::createCard(ExpenseApproverRequest request) {
    QCoro::Task<Result<ExpenseApproverRow>> call = datasource_->createCard(std::move(request));
    const Result<ExpenseApproverRow> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ExpenseApproverRow>>
ExpensesApproverRepositoryImpl::updateCard(QString id, ExpenseApproverRequest request,
                                           ApplyToPending answer) {
    // The answer goes along even when it is `none`; this layer does not filter it. `id` and
    // `request` are moved from here and must not be read after this call.
    QCoro::Task<Result<ExpenseApproverRow>> call =
        datasource_->updateCard(std::move(id), std::move(request), answer);
    const Result<ExpenseApproverRow> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ExpenseApproverRow>>
ExpensesApproverRepositoryImpl::archiveCard(QString id, ApplyToPending answer) {
    QCoro::Task<Result<ExpenseApproverRow>> call = datasource_->archiveCard(std::move(id), answer);
    const Result<ExpenseApproverRow> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ExpenseApproverRow>>
ExpensesApproverRepositoryImpl::restoreCard(QString id, ApplyToPending answer) {
    QCoro::Task<Result<ExpenseApproverRow>> call = datasource_->restoreCard(std::move(id), answer);
    const Result<ExpenseApproverRow> result = co_await call;
    co_return result;
}
