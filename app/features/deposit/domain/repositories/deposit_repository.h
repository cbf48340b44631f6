#pragma once

#include "core/types/result.h"
#include "features/deposit/domain/entities/paginated_deposits.h"

#include <QCoroTask>
#include <QDate>
#include <QString>

#include <optional>

// The company's deposit wallet on the server. Every call completes with a Result and never
// throws.
class DepositRepository {
public:
    virtual ~DepositRepository() = default;

    virtual QCoro::Task<Result<qint64>> getBalance() = 0;
    // No type: every kind of row. The search is trimmed and sent only when not empty.
    virtual QCoro::Task<Result<PaginatedDepositTransactions>>
    getTransactions(int page, std::optional<DepositTransactionType> type, QString search,
                    std::optional<QDate> startDate, std::optional<QDate> endDate) = 0;
    virtual QCoro::Task<Result<PaginatedDepositRequests>>
    getRequests(int page, DepositRequestStatus status) = 0;
    virtual QCoro::Task<Result<DepositRequest>> getRequest(QString id) = 0;
    virtual QCoro::Task<Result<DepositRequest>> createBankTransferDeposit(qint64 amount,
                                                                          QString bankId,
                                                                          QString slipUploadId,
                                                                          QDate transferDate) = 0;
};
