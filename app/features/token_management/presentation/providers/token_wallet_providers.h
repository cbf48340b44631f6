#pragma once

#include "features/token_management/domain/entities/token_purchase.h"
#include "features/token_management/domain/entities/token_transaction.h"
#include "features/token_management/presentation/providers/purchase_token_checkout_notifier.h"
#include "features/token_management/presentation/providers/purchase_token_list_notifier.h"
#include "features/token_management/presentation/providers/token_ledger_view.h"
#include "features/token_management/presentation/providers/token_qr_notifier.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/async_value.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class TokenMockDatasource;
class TokenRepository;

// Kept for the container's life; the data source waits on the container's time source.
extern const Provider<std::shared_ptr<TokenMockDatasource>> tokenMockDatasourceProvider;
extern const Provider<std::shared_ptr<TokenRepository>> tokenRepositoryProvider;

// The four answers of the repository. Each reads it once when it starts; a failure is the
// provider's error, an ApiMessageException with the repository's message.
class TokenTransactionsNotifier : public AsyncNotifier<QList<TokenTransaction>> {
protected:
    QCoro::Task<QList<TokenTransaction>> build(Ref& ref) override;
};

class TokenBalanceNotifier : public AsyncNotifier<qint64> {
protected:
    QCoro::Task<qint64> build(Ref& ref) override;
};

class TokenCheckoutPayloadNotifier : public AsyncNotifier<QString> {
public:
    explicit TokenCheckoutPayloadNotifier(TokenPurchaseKey key) : key_(key) {}

protected:
    QCoro::Task<QString> build(Ref& ref) override;

private:
    TokenPurchaseKey key_;
};

class TokenPurchaseOutcomeNotifier : public AsyncNotifier<TokenPurchaseOutcome> {
public:
    explicit TokenPurchaseOutcomeNotifier(TokenPurchaseKey key) : key_(key) {}

protected:
    QCoro::Task<TokenPurchaseOutcome> build(Ref& ref) override;

private:
    TokenPurchaseKey key_;
};

// All auto-disposed: loaded when first watched, dropped when no screen watches them. Watching
// an outcome again starts a new 4 s wait.
extern const AsyncNotifierProvider<TokenTransactionsNotifier> tokenTransactionsProvider;
extern const AsyncNotifierProvider<TokenBalanceNotifier> tokenBalanceProvider;
extern const AsyncNotifierProviderFamily<TokenCheckoutPayloadNotifier, TokenPurchaseKey>
    tokenCheckoutPayloadProvider;
extern const AsyncNotifierProviderFamily<TokenPurchaseOutcomeNotifier, TokenPurchaseKey>
    tokenPurchaseOutcomeProvider;

// The screens' state, auto-disposed: leaving the page, the checkout or the QR page drops it.
extern const NotifierProvider<PurchaseTokenListNotifier> purchaseTokenListProvider;
extern const NotifierProvider<PurchaseTokenCheckoutNotifier> purchaseTokenCheckoutProvider;
extern const NotifierProvider<TokenQrNotifier> tokenQrProvider;

// The applied filter, tab and page of purchaseTokenListProvider.
extern const Provider<TokenLedgerQuery> tokenLedgerQueryProvider;
// The ledger page shown; loading and errors of the ledger pass through unchanged.
extern const Provider<AsyncValue<TokenLedgerView>> pagedTokenLedgerProvider;
