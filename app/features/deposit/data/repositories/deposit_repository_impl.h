/*
 * Declares the DepositRepository that is backed by the remote data source.
 */
#pragma once

#include "features/deposit/domain/repositories/deposit_repository.h"

#include <memory>

// A forward declaration is enough for the shared_ptr member and keeps the HTTP headers away from
// users of this class.
class DepositRemoteDatasource;

// Forwards to the one data source; nothing is cached.
class DepositRepositoryImpl final : public DepositRepository {
public:
    // remote must not be null, since every call dereferences it untested.
    explicit DepositRepositoryImpl(std::shared_ptr<DepositRemoteDatasource> remote);

    QCoro::Task<Result<qint64>> getBalance() override;
    QCoro::Task<Result<PaginatedDepositTransactions>>
    getTransactions(int page, std::optional<DepositTransactionType> type, QString search,
                    std::optional<QDate> startDate, std::optional<QDate> endDate) override;
    QCoro::Task<Result<PaginatedDepositRequests>> getRequests(int page,
                                                              DepositRequestStatus status) override;
    QCoro::Task<Result<DepositRequest>> getRequest(QString id) override;
    QCoro::Task<Result<DepositRequest>> createBankTransferDeposit(qint64 amount, QString bankId,
                                                                  QString slipUploadId,
                                                                  QDate transferDate) override;

private:
    // Shared, so that a running call can hold its own reference beyond the life of this object.
    std::shared_ptr<DepositRemoteDatasource> remote_;
};
