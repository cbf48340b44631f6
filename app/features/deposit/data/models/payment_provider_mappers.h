#pragma once

#include "features/deposit/domain/entities/payment_provider.h"

#include <QJsonObject>

// "id", "code", "name" and "type" must be text; "account_number" text or absent;
// "sort_order" an integer or absent. Anything else throws JsonShapeError.
class PaymentProviderMappers {
public:
    static PaymentProvider parsePaymentProvider(const QJsonObject& json);
};
