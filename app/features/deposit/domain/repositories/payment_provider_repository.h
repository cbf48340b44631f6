#pragma once

#include "core/types/result.h"
#include "features/deposit/domain/entities/payment_provider.h"

#include <QCoroTask>
#include <QList>

// The banks and wallets a top-up may be paid to, in the server's order.
class PaymentProviderRepository {
public:
    virtual ~PaymentProviderRepository() = default;

    virtual QCoro::Task<Result<QList<PaymentProvider>>> getPaymentProviders() = 0;
};
