/*
 * Declares the calls that read and change expense approver cards, with the paths, page size and
 * failure keys they use. Each call is a coroutine that yields a `Result`, so a caller has to await
 * it to learn the outcome. The four changing calls yield the card from the server's reply and
 * share the private `postCard`; the four reading calls each yield a type of their own.
 */
#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/expense_approver/domain/entities/expense_approver_request.h"
#include "features/expense_approver/domain/entities/expense_approver_table.h"
#include "features/expense_approver/domain/entities/expense_change_log_entry.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The REST client of "/expense-approvers" and "/work-request-change-logs". A reply that is
// not accepted gives the operation's fixed key; anything thrown while sending or reading
// gives ExceptionHandler's text.
class ExpensesApproverRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "ExpensesApproverRemoteDatasource";
    // Serves both the list (GET) and the create (POST). Paths that contain a card's id are built
    // by `ApiConstants` instead.
    static constexpr char collectionPath[] = "/expense-approvers";
    static constexpr char positionsPath[] = "/expense-approvers/positions";
    static constexpr char pendingImpactPath[] = "/expense-approvers/pending-impact";
    static constexpr char changeLogPath[] = "/work-request-change-logs";
    // Sent as `per_page` while the page stays 1, so it is also the most entries that are asked
    // for.
    static constexpr int changeLogPageSize = 20;

    // One distinct key for each operation, so a refused call can be recognised from its failure
    // alone.
    static constexpr char fetchCardsFailed[] = "failed_to_fetch_expense_approvers";
    static constexpr char fetchPositionsFailed[] = "failed_to_fetch_expense_approver_positions";
    static constexpr char fetchImpactFailed[] = "failed_to_fetch_pending_impact";
    static constexpr char fetchChangeLogFailed[] = "failed_to_fetch_change_log";
    static constexpr char createFailed[] = "failed_to_create_expense_approver";
    static constexpr char updateFailed[] = "failed_to_update_expense_approver";
    static constexpr char archiveFailed[] = "failed_to_archive_expense_approver";
    static constexpr char restoreFailed[] = "failed_to_restore_expense_approver";

    explicit ExpensesApproverRemoteDatasource(BaseAPIService& service);

    // Arguments are taken by value here and below: each coroutine keeps its own copies, and the
    // caller's may go away while the request is under way.
    QCoro::Task<Result<ExpenseApproverTable>>
    getCards(std::optional<QString> approverId, QString search, ExpenseApproverStatus status);
    QCoro::Task<Result<QList<ExpenseApproverOption>>> getPositions();
    QCoro::Task<Result<ExpensePendingImpact>> getPendingImpact();
    QCoro::Task<Result<PaginatedChangeLog>> getChangeLog(QString subjectId);
    QCoro::Task<Result<ExpenseApproverRow>> createCard(ExpenseApproverRequest request);
    QCoro::Task<Result<ExpenseApproverRow>> updateCard(QString id, ExpenseApproverRequest request,
                                                       ApplyToPending answer);
    QCoro::Task<Result<ExpenseApproverRow>> archiveCard(QString id, ApplyToPending answer);
    QCoro::Task<Result<ExpenseApproverRow>> restoreCard(QString id, ApplyToPending answer);

private:
    // POSTs `fields` as a multipart form and reads the card of a 200 or 201 reply.
    QCoro::Task<Result<ExpenseApproverRow>> postCard(QString path, ExpenseFormFields fields,
                                                     QString failedKey, QString what);
};
