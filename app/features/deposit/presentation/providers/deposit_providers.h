#pragma once

#include "features/deposit/domain/entities/deposit_receipt.h"
#include "features/deposit/domain/entities/payment_provider.h"
#include "features/deposit/presentation/providers/deposit_balance_notifier.h"
#include "features/deposit/presentation/providers/deposit_checkout_notifier.h"
#include "features/deposit/presentation/providers/deposit_list_notifier.h"
#include "features/deposit/presentation/providers/deposit_receipt_download_notifier.h"
#include "features/deposit/presentation/providers/deposit_request_detail_notifier.h"
#include "features/deposit/presentation/providers/deposit_request_notifier.h"
#include "features/deposit/presentation/providers/deposit_requests_notifier.h"
#include "features/deposit/presentation/providers/deposit_requests_query_notifier.h"
#include "features/deposit/presentation/providers/deposit_transactions_notifier.h"
#include "features/deposit/presentation/providers/payment_providers_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/async_value.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QList>

#include <memory>
#include <optional>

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

// The wallet's state, all auto-disposed: fetched when first watched, dropped when unwatched.
// The deposit socket port (its provider is defined here too) invalidates them on the
// channel's events.
extern const NotifierProvider<DepositListNotifier> depositListProvider;
// The applied filter, tab and page of depositListProvider: what the ledger watches.
extern const Provider<DepositLedgerQuery> depositLedgerQueryProvider;
extern const AsyncNotifierProvider<DepositBalanceNotifier> depositBalanceProvider;
extern const AsyncNotifierProvider<DepositTransactionsNotifier> depositTransactionsProvider;
extern const NotifierProvider<DepositRequestsQueryNotifier> depositRequestsQueryProvider;
extern const AsyncNotifierProvider<DepositRequestsNotifier> depositRequestsProvider;
extern const AsyncNotifierProviderFamily<DepositRequestDetailNotifier, QString>
    depositRequestDetailProvider;
extern const AsyncNotifierProviderFamily<DepositRequestNotifier, QString> depositRequestProvider;
// Nothing while the request is pending, else its receipt; loading and errors pass through
// with the value kept across a reload.
extern const ProviderFamily<AsyncValue<std::optional<DepositReceipt>>, QString>
    depositRequestSettlementProvider;

// The receipt being made, while a deposit screen watches it.
extern const NotifierProvider<DepositReceiptDownloadNotifier> depositReceiptDownloadProvider;

// The top-up draft, while the checkout page (or the flow above it) is shown.
extern const NotifierProvider<DepositCheckoutNotifier> depositCheckoutProvider;
