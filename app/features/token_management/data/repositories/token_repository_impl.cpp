/*
 * Adapts the wallet's data source to the TokenRepository interface. The methods share one pattern:
 * run the source's call inside a try block, put the value in a Success, and turn whatever is
 * thrown into a Failure. The calls that wait on the source first copy its shared pointer into the
 * coroutine.
 */
#include "features/token_management/data/repositories/token_repository_impl.h"

#include "core/network/exception_handler.h"
#include "features/token_management/data/datasources/token_mock_datasource.h"

#include <exception>
#include <utility>

namespace {

// Call it only from inside a catch block: std::current_exception() is null elsewhere. The Failure
// carries both the handler's reading of the exception and the exception itself.
Failure tokenRepositoryFailure() {
    return Failure{ExceptionHandler::handleException(std::current_exception()),
                   std::current_exception()};
}

} // namespace

TokenRepositoryImpl::TokenRepositoryImpl(std::shared_ptr<TokenMockDatasource> source)
    : source_(std::move(source)) {
}

QCoro::Task<Result<QList<TokenTransaction>>> TokenRepositoryImpl::getTransactions() {
    // The local copy keeps the source alive while this coroutine is suspended, even if the
    // repository is destroyed meanwhile; source_ would be reached through a dangling this.
    const std::shared_ptr<TokenMockDatasource> source = source_;
    try {
        // The named task lives in the coroutine frame until the await has finished. Both the call
        // and the await sit inside the try, so an exception from either one becomes a Failure.
        QCoro::Task<QList<TokenTransaction>> call = source->getTransactions();
        QList<TokenTransaction> rows = co_await std::move(call);
        co_return Success<QList<TokenTransaction>>{std::move(rows)};
    } catch (...) {
        co_return tokenRepositoryFailure();
    }
}

QCoro::Task<Result<qint64>> TokenRepositoryImpl::getBalance() {
    const std::shared_ptr<TokenMockDatasource> source = source_;
    try {
        QCoro::Task<qint64> call = source->getBalance();
        const qint64 balance = co_await std::move(call);
        co_return Success<qint64>{balance};
    } catch (...) {
        co_return tokenRepositoryFailure();
    }
}

QCoro::Task<Result<QString>>
TokenRepositoryImpl::createCheckoutPayload(qint64 amount, TokenPurchaseChannel channel) {
    try {
        // The payload is built by a static function, so this needs no source and finishes without
        // suspending; it is a task only to fit the interface.
        co_return Success<QString>{TokenMockDatasource::buildCheckoutPayload(amount, channel)};
    } catch (...) {
        co_return tokenRepositoryFailure();
    }
}

QCoro::Task<Result<TokenPurchaseOutcome>>
TokenRepositoryImpl::awaitPurchaseOutcome(qint64 amount, TokenPurchaseChannel channel) {
    const std::shared_ptr<TokenMockDatasource> source = source_;
    try {
        QCoro::Task<TokenPurchaseOutcome> call = source->awaitPurchaseOutcome(amount, channel);
        const TokenPurchaseOutcome outcome = co_await std::move(call);
        // A purchase that ends as failed is still a Success holding that outcome; a Failure means
        // that waiting for the outcome threw. Callers have to check both.
        co_return Success<TokenPurchaseOutcome>{outcome};
    } catch (...) {
        co_return tokenRepositoryFailure();
    }
}
