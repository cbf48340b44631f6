/*
 * Abstract, asynchronous access to the cards, so that the form depends on this interface and not
 * on where the data comes from. Callers await the task and look into the Result for a failure.
 * Operations that change a card answer with its row, which the form passes on to the loaded card
 * list.
 */
#pragma once

#include "core/types/result.h"
#include "features/expense_approver/domain/entities/expense_approver_request.h"
#include "features/expense_approver/domain/entities/expense_approver_table.h"
#include "features/expense_approver/domain/entities/expense_change_log_entry.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The expense approver cards on the server. Every operation gives a Result and never throws.
class ExpensesApproverRepository {
public:
    virtual ~ExpensesApproverRepository() = default;

    virtual QCoro::Task<Result<ExpenseApproverTable>>
    getCards(std::optional<QString> approverId, QString search, ExpenseApproverStatus status) = 0;
    virtual QCoro::Task<Result<QList<ExpenseApproverOption>>> getPositions() = 0;
    // The form awaits this before an update to decide whether the user's answer is sent.
    virtual QCoro::Task<Result<ExpensePendingImpact>> getPendingImpact() = 0;
    // `subjectId`: the id of a position or person.
    virtual QCoro::Task<Result<PaginatedChangeLog>> getChangeLog(QString subjectId) = 0;
    // Takes no answer about running requests, unlike the changes to an existing card.
    virtual QCoro::Task<Result<ExpenseApproverRow>> createCard(ExpenseApproverRequest request) = 0;
    // `none` is a valid answer; the form passes it when no confirmation is required.
    virtual QCoro::Task<Result<ExpenseApproverRow>>
    updateCard(QString id, ExpenseApproverRequest request, ApplyToPending answer) = 0;
    virtual QCoro::Task<Result<ExpenseApproverRow>> archiveCard(QString id,
                                                                ApplyToPending answer) = 0;
    virtual QCoro::Task<Result<ExpenseApproverRow>> restoreCard(QString id,
                                                                ApplyToPending answer) = 0;
};
