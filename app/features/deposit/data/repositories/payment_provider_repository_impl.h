/*
 * Declares the PaymentProviderRepository that is backed by the remote data source.
 */
#pragma once

#include "features/deposit/domain/repositories/payment_provider_repository.h"

#include <memory>

class PaymentProviderRemoteDatasource;

// Forwards to the data source; nothing is stored.
class PaymentProviderRepositoryImpl final : public PaymentProviderRepository {
public:
    // remote must not be null, since getPaymentProviders dereferences it untested.
    explicit PaymentProviderRepositoryImpl(std::shared_ptr<PaymentProviderRemoteDatasource> remote);

    QCoro::Task<Result<QList<PaymentProvider>>> getPaymentProviders() override;

private:
    std::shared_ptr<PaymentProviderRemoteDatasource> remote_;
};
