/*
 * Offers the deposit endpoints as coroutines on top of BaseAPIRepo, whose constructors it takes
 * over unchanged. It adds no data members, so one call leaves nothing behind for the next.
 */
#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/deposit/domain/entities/paginated_deposits.h"

#include <QCoroTask>
#include <QDate>
#include <QString>

#include <optional>

// The "/deposit" endpoints. Every call completes with a Result and never throws; a refusal
// keeps the server's own message (the top-up's retry reads its key).
class DepositRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "DepositRemoteDatasource";
    // Both sizes are sent as "per_page" and also passed to PageMeta::from, so a change here
    // reaches the request and the fallback paging together.
    static constexpr int transactionsPerPage = 6;
    static constexpr int requestsPerPage = 10;

    using BaseAPIRepo::BaseAPIRepo;

    QCoro::Task<Result<qint64>> getBalance();
    // Text is taken by value because a coroutine may resume after the caller's string is gone.
    QCoro::Task<Result<PaginatedDepositTransactions>>
    getTransactions(int page, std::optional<DepositTransactionType> type, QString search,
                    std::optional<QDate> startDate, std::optional<QDate> endDate);
    QCoro::Task<Result<PaginatedDepositRequests>> getRequests(int page,
                                                              DepositRequestStatus status);
    QCoro::Task<Result<DepositRequest>> getRequest(QString id);
    QCoro::Task<Result<DepositRequest>> createBankTransferDeposit(qint64 amount, QString bankId,
                                                                  QString slipUploadId,
                                                                  QDate transferDate);
};
