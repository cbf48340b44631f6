/*
 * Connects the token wallet's repository, its loading notifiers and the providers that hold screen
 * state. The four notifiers follow one pattern: read the repository, wait for its Result, then
 * return the data or throw. The shown ledger page is derived rather than loaded: the list state
 * gives a query, and the query filters and cuts the transactions already fetched. A change of
 * filter, tab or page thus needs no new request.
 */
#include "features/token_management/presentation/providers/token_wallet_providers.h"

#include "core/types/api_message_exception.h"
#include "core/types/result.h"
#include "features/token_management/data/datasources/token_mock_datasource.h"
#include "features/token_management/data/repositories/token_repository_impl.h"
#include "features/token_management/domain/repositories/token_repository.h"
#include "framework/state/ref.h"

const Provider<std::shared_ptr<TokenMockDatasource>> tokenMockDatasourceProvider(
    [](Ref& ref) { return std::make_shared<TokenMockDatasource>(ref.timeSource()); },
    {.name = "tokenMockDatasource"});

// The explicit return type is needed because the lambda creates the implementation while the
// provider holds the interface pointer.
const Provider<std::shared_ptr<TokenRepository>> tokenRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<TokenRepository> {
        return std::make_shared<TokenRepositoryImpl>(ref.watch(tokenMockDatasourceProvider));
    },
    {.name = "tokenRepository"});

namespace {

// Throws the repository's message on failure, which ends the calling coroutine with an exception.
// Otherwise it returns a copy of the data, as the Result belongs to the caller.
template <class T> T tokenWalletLoaded(const Result<T>& result) {
    if (const Failure* failure = result.failure()) {
        throw ApiMessageException(failure->message);
    }
    return result.success()->data;
}

} // namespace

QCoro::Task<QList<TokenTransaction>> TokenTransactionsNotifier::build(Ref& ref) {
    const std::shared_ptr<TokenRepository> repository = ref.read(tokenRepositoryProvider);
    QCoro::Task<Result<QList<TokenTransaction>>> loading = repository->getTransactions();
    const Result<QList<TokenTransaction>> result = co_await loading;
    co_return tokenWalletLoaded(result);
}

QCoro::Task<qint64> TokenBalanceNotifier::build(Ref& ref) {
    const std::shared_ptr<TokenRepository> repository = ref.read(tokenRepositoryProvider);
    QCoro::Task<Result<qint64>> loading = repository->getBalance();
    const Result<qint64> result = co_await loading;
    co_return tokenWalletLoaded(result);
}

// Amount and channel together form the key, so each pair has its own payload, and another amount
// or channel means another provider instance.
QCoro::Task<QString> TokenCheckoutPayloadNotifier::build(Ref& ref) {
    const std::shared_ptr<TokenRepository> repository = ref.read(tokenRepositoryProvider);
    const TokenPurchaseKey key = key_;
    QCoro::Task<Result<QString>> loading =
        repository->createCheckoutPayload(key.amount, key.channel);
    const Result<QString> result = co_await loading;
    co_return tokenWalletLoaded(result);
}

// Uses the same key type as the payload but is a separate provider, so the wait for the outcome
// starts only when that provider is first used, not with the payload.
QCoro::Task<TokenPurchaseOutcome> TokenPurchaseOutcomeNotifier::build(Ref& ref) {
    const std::shared_ptr<TokenRepository> repository = ref.read(tokenRepositoryProvider);
    const TokenPurchaseKey key = key_;
    QCoro::Task<Result<TokenPurchaseOutcome>> loading =
        repository->awaitPurchaseOutcome(key.amount, key.channel);
    const Result<TokenPurchaseOutcome> result = co_await loading;
    co_return tokenWalletLoaded(result);
}

const AsyncNotifierProvider<TokenTransactionsNotifier>
    tokenTransactionsProvider({.name = "tokenTransactions", .autoDispose = true});
const AsyncNotifierProvider<TokenBalanceNotifier> tokenBalanceProvider({.name = "tokenBalance",
                                                                        .autoDispose = true});
const AsyncNotifierProviderFamily<TokenCheckoutPayloadNotifier, TokenPurchaseKey>
    tokenCheckoutPayloadProvider({.name = "tokenCheckoutPayload", .autoDispose = true});
const AsyncNotifierProviderFamily<TokenPurchaseOutcomeNotifier, TokenPurchaseKey>
    tokenPurchaseOutcomeProvider({.name = "tokenPurchaseOutcome", .autoDispose = true});

const NotifierProvider<PurchaseTokenListNotifier>
    purchaseTokenListProvider({.name = "purchaseTokenList", .autoDispose = true});
const NotifierProvider<PurchaseTokenCheckoutNotifier>
    purchaseTokenCheckoutProvider({.name = "purchaseTokenCheckout", .autoDispose = true});
const NotifierProvider<TokenQrNotifier> tokenQrProvider({.name = "tokenQr", .autoDispose = true});

// Narrows the list state to the three values that decide which rows are shown. Watching it keeps
// the ledger provider independent of the rest of that state.
const Provider<TokenLedgerQuery> tokenLedgerQueryProvider(
    [](Ref& ref) {
        const PurchaseTokenListState& list = ref.watch(purchaseTokenListProvider).state();
        return TokenLedgerQuery{list.applied, list.tab, list.page};
    },
    {.name = "tokenLedgerQuery", .autoDispose = true});

// Combines query and transactions and is worked out again when either changes. The transactions
// stay whole in their own provider, so going back to a wider filter finds all rows again.
const Provider<AsyncValue<TokenLedgerView>> pagedTokenLedgerProvider(
    [](Ref& ref) {
        const TokenLedgerQuery query = ref.watch(tokenLedgerQueryProvider);
        const AsyncValue<QList<TokenTransaction>>& ledger =
            ref.watch(tokenTransactionsProvider).state();
        AsyncValue<TokenLedgerView> result;
        // Tested apart from loading and error, since a ledger being reloaded may still hold its
        // earlier rows.
        if (ledger.hasValue()) {
            QList<TokenTransaction> kept;
            for (const TokenTransaction& row : ledger.value()) {
                if (tokenRowMatches(row, query.applied, query.tab)) {
                    kept.append(row);
                }
            }
            // Filtering comes before paging, so page numbers count matching rows only. With 50
            // rows of which 12 match, the pages are cut from those 12.
            result = AsyncValue<TokenLedgerView>::data(TokenLedgerView::page(kept, query.page));
        }
        // toLoading and toError are called on result, which by now carries the page if there were
        // rows, and not on a fresh value. Loading is tested first, so a retry after an error
        // reports loading.
        if (ledger.isLoading()) {
            return result.toLoading();
        }
        if (ledger.hasError()) {
            return result.toError(ledger.error().message, ledger.error().exception);
        }
        return result;
    },
    {.name = "pagedTokenLedger", .autoDispose = true});
