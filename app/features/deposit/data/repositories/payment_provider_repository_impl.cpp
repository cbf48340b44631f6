/*
 * Hands the provider list call to the data source and returns its Result unchanged.
 */
#include "features/deposit/data/repositories/payment_provider_repository_impl.h"

#include "features/deposit/data/datasources/payment_provider_remote_datasource.h"

#include <utility>

PaymentProviderRepositoryImpl::PaymentProviderRepositoryImpl(
    std::shared_ptr<PaymentProviderRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<QList<PaymentProvider>>> PaymentProviderRepositoryImpl::getPaymentProviders() {
    // Keeps the data source alive for the call even if this repository is destroyed meanwhile.
    auto remote = remote_;
    co_return co_await remote->getPaymentProviders();
}
