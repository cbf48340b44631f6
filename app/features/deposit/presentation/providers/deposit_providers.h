#pragma once

#include "features/deposit/domain/entities/payment_provider.h"
#include "features/deposit/presentation/providers/payment_providers_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/async_value.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QList>

#include <memory>

class DepositRemoteDatasource;
class DepositRepository;
class PaymentProviderRemoteDatasource;
class PaymentProviderRepository;

// Kept for the session's container; the data sources need the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<DepositRemoteDatasource>> depositRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<DepositRepository>> depositRepositoryProvider;
extern const Provider<std::shared_ptr<PaymentProviderRemoteDatasource>>
    paymentProviderRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<PaymentProviderRepository>> paymentProviderRepositoryProvider;

// Auto-disposed: fetched when first watched. A retry invalidates paymentProvidersProvider;
// every member of the family follows it.
extern const AsyncNotifierProvider<PaymentProvidersNotifier> paymentProvidersProvider;
// The providers of one type, in the server's order; loading and errors pass through.
extern const ProviderFamily<AsyncValue<QList<PaymentProvider>>, PaymentType> paymentProvidersOfType;
