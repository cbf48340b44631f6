/*
 * Passes each repository call on to the data source and awaits its Result, with no retry or
 * mapping on the way. Each method first copies remote_ into its coroutine frame and works on that
 * copy alone.
 */
#include "features/deposit/data/repositories/deposit_repository_impl.h"

#include "features/deposit/data/datasources/deposit_remote_datasource.h"

#include <utility>

DepositRepositoryImpl::DepositRepositoryImpl(std::shared_ptr<DepositRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<qint64>> DepositRepositoryImpl::getBalance() {
    // The copy keeps the data source alive across the await. Its lambdas hold a bare this, so
    // without the copy, destroying the repository during a call could free the object in use.
    auto remote = remote_;
    co_return co_await remote->getBalance();
}

QCoro::Task<Result<PaginatedDepositTransactions>>
DepositRepositoryImpl::getTransactions(int page, std::optional<DepositTransactionType> type,
                                       QString search, std::optional<QDate> startDate,
                                       std::optional<QDate> endDate) {
    auto remote = remote_;
    // search is this coroutine's own copy, so it can be moved on.
    co_return co_await remote->getTransactions(page, type, std::move(search), startDate, endDate);
}

QCoro::Task<Result<PaginatedDepositRequests>>
DepositRepositoryImpl::getRequests(int page, DepositRequestStatus status) {
    auto remote = remote_;
    co_return co_await remote->getRequests(page, status);
}

QCoro::Task<Result<DepositRequest>> DepositRepositoryImpl::getRequest(QString id) {
    auto remote = remote_;
    co_return co_await remote->getRequest(std::move(id));
}

QCoro::Task<Result<DepositRequest>>
DepositRepositoryImpl::createBankTransferDeposit(qint64 amount, QString bankId,
                                                 QString slipUploadId, QDate transferDate) {
    auto remote = remote_;
    co_return co_await remote->createBankTransferDeposit(amount, std::move(bankId),
                                                         std::move(slipUploadId), transferDate);
}
