#pragma once

#include "features/deposit/domain/entities/payment_provider.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

// Every payment provider, fetched when first watched; a failure is the provider's error with
// the repository's message.
class PaymentProvidersNotifier : public AsyncNotifier<QList<PaymentProvider>> {
public:
    static constexpr char logName[] = "PaymentProvidersNotifier";

protected:
    QCoro::Task<QList<PaymentProvider>> build(Ref& ref) override;
};
