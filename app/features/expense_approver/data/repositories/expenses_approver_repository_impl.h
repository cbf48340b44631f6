/*
 * Puts the repository interface on top of a remote data source held by shared pointer. The
 * interface's operations are coroutines whose arguments come by value, so their own copies last
 * while a call is suspended.
 */
#pragma once

#include "features/expense_approver/domain/repositories/expenses_approver_repository.h"

#include <memory>

// A forward declaration is enough for a shared_ptr member; the .cpp file, which calls the data
// source, includes its definition.
class ExpensesApproverRemoteDatasource;

// Hands every call to the remote data source unchanged.
class ExpensesApproverRepositoryImpl final : public ExpensesApproverRepository {
public:
    explicit ExpensesApproverRepositoryImpl(
        std::shared_ptr<ExpensesApproverRemoteDatasource> datasource);

    QCoro::Task<Result<ExpenseApproverTable>> getCards(std::optional<QString> approverId,
                                                       QString search,
                                                       ExpenseApproverStatus status) override;
    QCoro::Task<Result<QList<ExpenseApproverOption>>> getPositions() override;
    QCoro::Task<Result<ExpensePendingImpact>> getPendingImpact() override;
    QCoro::Task<Result<PaginatedChangeLog>> getChangeLog(QString subjectId) override;
    QCoro::Task<Result<ExpenseApproverRow>> createCard(ExpenseApproverRequest request) override;
    QCoro::Task<Result<ExpenseApproverRow>> updateCard(QString id, ExpenseApproverRequest request,
                                                       ApplyToPending answer) override;
    QCoro::Task<Result<ExpenseApproverRow>> archiveCard(QString id, ApplyToPending answer) override;
    QCoro::Task<Result<ExpenseApproverRow>> restoreCard(QString id, ApplyToPending answer) override;

private:
    // Set once at construction and dereferenced by every operation, so the constructor must be
    // given a non-null pointer.
    std::shared_ptr<ExpensesApproverRemoteDatasource> datasource_;
};
