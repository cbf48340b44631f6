#include "features/deposit/presentation/providers/deposit_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/deposit/data/datasources/deposit_remote_datasource.h"
#include "features/deposit/data/datasources/payment_provider_remote_datasource.h"
#include "features/deposit/data/repositories/deposit_repository_impl.h"
#include "features/deposit/data/repositories/payment_provider_repository_impl.h"
#include "framework/state/ref.h"
#include "shared/env.h"

const Provider<std::shared_ptr<DepositRemoteDatasource>> depositRemoteDatasourceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<DepositRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "depositRemoteDatasource"});

const Provider<std::shared_ptr<DepositRepository>> depositRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<DepositRepository> {
        return std::make_shared<DepositRepositoryImpl>(ref.watch(depositRemoteDatasourceProvider));
    },
    {.name = "depositRepository"});

const Provider<std::shared_ptr<PaymentProviderRemoteDatasource>>
    paymentProviderRemoteDatasourceProvider(
        [](Ref&) {
            Env::defaultUrl();
            return std::make_shared<PaymentProviderRemoteDatasource>(BaseAPIService::shared());
        },
        {.name = "paymentProviderRemoteDatasource"});

const Provider<std::shared_ptr<PaymentProviderRepository>> paymentProviderRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<PaymentProviderRepository> {
        return std::make_shared<PaymentProviderRepositoryImpl>(
            ref.watch(paymentProviderRemoteDatasourceProvider));
    },
    {.name = "paymentProviderRepository"});

const AsyncNotifierProvider<PaymentProvidersNotifier>
    paymentProvidersProvider({.name = "paymentProviders", .autoDispose = true});

const ProviderFamily<AsyncValue<QList<PaymentProvider>>, PaymentType> paymentProvidersOfType(
    [](Ref& ref, const PaymentType& type) {
        const AsyncValue<QList<PaymentProvider>>& all = ref.watch(paymentProvidersProvider).state();
        AsyncValue<QList<PaymentProvider>> result;
        if (all.hasValue()) {
            QList<PaymentProvider> ofType;
            for (const PaymentProvider& provider : all.value()) {
                if (provider.type == type) {
                    ofType.append(provider);
                }
            }
            result = AsyncValue<QList<PaymentProvider>>::data(std::move(ofType));
        }
        if (all.isLoading()) {
            return result.toLoading();
        }
        if (all.hasError()) {
            return result.toError(all.error().message, all.error().exception);
        }
        return result;
    },
    {.name = "paymentProvidersOfType", .autoDispose = true});
