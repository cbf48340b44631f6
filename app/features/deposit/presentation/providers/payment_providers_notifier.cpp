/*
 * Loads the full list of payment providers once per build and logs the result. A failure is logged
 * and then thrown, so the provider ends in error rather than with an empty list; the per-type
 * family filters what this returns.
 */
#include "features/deposit/presentation/providers/payment_providers_notifier.h"

#include "core/logging/dev_log.h"
#include "core/types/api_message_exception.h"
#include "features/deposit/domain/repositories/payment_provider_repository.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "framework/state/ref.h"

QCoro::Task<QList<PaymentProvider>> PaymentProvidersNotifier::build(Ref& ref) {
    const std::shared_ptr<PaymentProviderRepository> repository =
        ref.read(paymentProviderRepositoryProvider);
    QCoro::Task<Result<QList<PaymentProvider>>> loading = repository->getPaymentProviders();
    const Result<QList<PaymentProvider>> result = co_await loading;
    if (const Failure* failure = result.failure()) {
        devLogAs<PaymentProvidersNotifier>(QStringLiteral("failed to load payment providers: ") +
                                           failure->message);
        throw ApiMessageException(failure->message);
    }
    // Refers into the result held by this coroutine; the co_return below copies the list out
    // before that result is destroyed.
    const QList<PaymentProvider>& providers = result.success()->data;
    devLogAs<PaymentProvidersNotifier>(
        QStringLiteral("loaded %1 payment providers").arg(providers.size()));
    co_return providers;
}
