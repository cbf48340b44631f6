#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/deposit/domain/entities/payment_provider.h"

#include <QCoroTask>
#include <QList>

// GET "/subscription/banks". Completes with a Result and never throws; one provider that
// breaks the field rules fails the whole list.
class PaymentProviderRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "PaymentProviderRemoteDatasource";

    using BaseAPIRepo::BaseAPIRepo;

    QCoro::Task<Result<QList<PaymentProvider>>> getPaymentProviders();
};
