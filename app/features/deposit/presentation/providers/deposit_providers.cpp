/*
 * Wires up the wallet's state: data sources feed repositories, repositories feed the async
 * notifiers, and derived providers reshape notifier state for the widgets. The paged builds watch
 * the query that names their page, so a new filter, tab, status or page reruns the fetch, while
 * the repository is merely read. A repository failure comes back as a Result and leaves a build as
 * a thrown ApiMessageException, which becomes the provider's error. One request provider also
 * reschedules itself until its request is settled, and the settlement family turns that request
 * into a receipt.
 */
#include "features/deposit/presentation/providers/deposit_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/logging/dev_log.h"
#include "core/types/api_message_exception.h"
#include "features/deposit/data/datasources/deposit_remote_datasource.h"
#include "features/deposit/data/datasources/payment_provider_remote_datasource.h"
#include "features/deposit/data/repositories/deposit_repository_impl.h"
#include "features/deposit/data/repositories/payment_provider_repository_impl.h"
#include "features/deposit/domain/repositories/deposit_repository.h"
#include "framework/state/ref.h"
#include "shared/env.h"

#include "framework/async/time_source.h"

#include <QPointer>

const Provider<std::shared_ptr<DepositRemoteDatasource>> depositRemoteDatasourceProvider(
    [](Ref&) {
        // Evaluated before the shared service is handed over; the returned value is not used here.
        Env::defaultUrl();
        return std::make_shared<DepositRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "depositRemoteDatasource"});

const Provider<std::shared_ptr<DepositRepository>> depositRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<DepositRepository> {
        // Watched rather than read, so a rebuilt data source also gives a new repository.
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

// Derives one type's list from the shared full list, so several types on screen share a single
// fetch. The value is copied over first and the loading or error state is laid on top of it, which
// keeps the last list available during a reload.
const ProviderFamily<AsyncValue<QList<PaymentProvider>>, PaymentType> paymentProvidersOfType(
    [](Ref& ref, const PaymentType& type) {
        const AsyncValue<QList<PaymentProvider>>& all = ref.watch(paymentProvidersProvider).state();
        // Starts without a value; if the full list has none either, the loading or error state
        // below is passed on without data.
        AsyncValue<QList<PaymentProvider>> result;
        if (all.hasValue()) {
            QList<PaymentProvider> ofType;
            for (const PaymentProvider& provider : all.value()) {
                if (provider.type == type) {
                    ofType.append(provider);
                }
            }
            // A type with no matches still becomes a loaded, empty list, which differs from having
            // no value yet.
            result = AsyncValue<QList<PaymentProvider>>::data(std::move(ofType));
        }
        // Tested before the error, so a state that is both loading and failed comes out as
        // loading.
        if (all.isLoading()) {
            return result.toLoading();
        }
        if (all.hasError()) {
            return result.toError(all.error().message, all.error().exception);
        }
        return result;
    },
    {.name = "paymentProvidersOfType", .autoDispose = true});

namespace {

// The data of a load, or the provider's error with the repository's message.
template <class T> T depositLoaded(const Result<T>& result) {
    // Throwing is how a build reports failure: the exception leaves the coroutine through its task
    // instead of returning a value.
    if (const Failure* failure = result.failure()) {
        throw ApiMessageException(failure->message);
    }
    // Relies on a Result without a failure holding a success; the data is copied out because the
    // result is const.
    return result.success()->data;
}

} // namespace

const NotifierProvider<DepositListNotifier> depositListProvider({.name = "depositList",
                                                                 .autoDispose = true});

// Projects the list state onto the fields that select a ledger page. Typing in the draft reruns
// this, but the query it returns equals the previous one.
const Provider<DepositLedgerQuery> depositLedgerQueryProvider(
    [](Ref& ref) {
        const DepositListState& list = ref.watch(depositListProvider).state();
        return DepositLedgerQuery{list.applied, list.tab, list.page};
    },
    {.name = "depositLedgerQuery", .autoDispose = true});

const NotifierProvider<DepositReceiptDownloadNotifier>
    depositReceiptDownloadProvider({.name = "depositReceiptDownload", .autoDispose = true});

const NotifierProvider<DepositCheckoutNotifier> depositCheckoutProvider({.name = "depositCheckout",
                                                                         .autoDispose = true});

const AsyncNotifierProvider<DepositBalanceNotifier>
    depositBalanceProvider({.name = "depositBalance", .autoDispose = true});
const AsyncNotifierProvider<DepositTransactionsNotifier>
    depositTransactionsProvider({.name = "depositTransactions", .autoDispose = true});
const NotifierProvider<DepositRequestsQueryNotifier>
    depositRequestsQueryProvider({.name = "depositRequestsQuery", .autoDispose = true});
const AsyncNotifierProvider<DepositRequestsNotifier>
    depositRequestsProvider({.name = "depositRequests", .autoDispose = true});
const AsyncNotifierProviderFamily<DepositRequestDetailNotifier, QString>
    depositRequestDetailProvider({.name = "depositRequestDetail", .autoDispose = true});
const AsyncNotifierProviderFamily<DepositRequestNotifier, QString>
    depositRequestProvider({.name = "depositRequest", .autoDispose = true});

// Maps a polled request to its outcome in two layers: first the value, then the loading or error
// state around it. During a poll the request can hold a value and be loading at once, and both
// facts are carried over.
const ProviderFamily<AsyncValue<std::optional<DepositReceipt>>, QString>
    depositRequestSettlementProvider(
        [](Ref& ref, const QString& id) {
            using Settlement = AsyncValue<std::optional<DepositReceipt>>;
            const AsyncValue<DepositRequest>& request =
                ref.watch(depositRequestProvider(id)).state();
            Settlement result;
            if (request.hasValue()) {
                const DepositRequest& r = request.value();
                std::optional<DepositReceipt> receipt;
                // A pending request gives a loaded value holding nullopt, which is distinct from a
                // request that has not been loaded at all.
                if (r.status != DepositRequestStatus::pendingVerification) {
                    // Any settled status other than approved maps to failed. An approved request
                    // of 50000 gives a success receipt for 50000, and the reject reason is copied
                    // in both cases.
                    receipt = DepositReceipt{r.status == DepositRequestStatus::approved
                                                 ? DepositOutcome::success
                                                 : DepositOutcome::failed,
                                             r.amount, r.bankName, r.rejectReason};
                }
                result = Settlement::data(std::move(receipt));
            }
            if (request.isLoading()) {
                return result.toLoading();
            }
            if (request.hasError()) {
                return result.toError(request.error().message, request.error().exception);
            }
            return result;
        },
        {.name = "depositRequestSettlement", .autoDispose = true});

QCoro::Task<qint64> DepositBalanceNotifier::build(Ref& ref) {
    // The local shared pointer keeps the repository alive while the coroutine is suspended in the
    // request below.
    const std::shared_ptr<DepositRepository> repository = ref.read(depositRepositoryProvider);
    QCoro::Task<Result<qint64>> loading = repository->getBalance();
    const Result<qint64> result = co_await loading;
    co_return depositLoaded(result);
}

QCoro::Task<PaginatedDepositTransactions> DepositTransactionsNotifier::build(Ref& ref) {
    // Watched before the first suspension and copied, so a change of filter, tab or page reruns
    // this build while the running one keeps the arguments it started with.
    const DepositLedgerQuery query = ref.watch(depositLedgerQueryProvider);
    const std::shared_ptr<DepositRepository> repository = ref.read(depositRepositoryProvider);
    // The applied query text is passed as typed; trimming happens in the filter's comparisons, not
    // here.
    QCoro::Task<Result<PaginatedDepositTransactions>> loading = repository->getTransactions(
        query.page, query.tab, query.applied.query, query.applied.startDate, query.applied.endDate);
    const Result<PaginatedDepositTransactions> result = co_await loading;
    co_return depositLoaded(result);
}

QCoro::Task<PaginatedDepositRequests> DepositRequestsNotifier::build(Ref& ref) {
    // Copied for the same reason as the ledger query: page and status must stay a matching pair
    // for this fetch.
    const DepositRequestsQuery query = ref.watch(depositRequestsQueryProvider).state();
    const std::shared_ptr<DepositRepository> repository = ref.read(depositRepositoryProvider);
    QCoro::Task<Result<PaginatedDepositRequests>> loading =
        repository->getRequests(query.page, query.status);
    const Result<PaginatedDepositRequests> result = co_await loading;
    co_return depositLoaded(result);
}

QCoro::Task<DepositRequest> DepositRequestDetailNotifier::build(Ref& ref) {
    const std::shared_ptr<DepositRepository> repository = ref.read(depositRepositoryProvider);
    // A single fetch with no timer, unlike DepositRequestNotifier; a newer status arrives when
    // this provider is invalidated.
    QCoro::Task<Result<DepositRequest>> loading = repository->getRequest(id_);
    const Result<DepositRequest> result = co_await loading;
    co_return depositLoaded(result);
}

// Each run fetches once and, unless the request is settled, arms one timer that invalidates the
// provider and so starts the next run. The chain ends when a run finds a settled status or its
// lifetime object is gone.
QCoro::Task<DepositRequest> DepositRequestNotifier::build(Ref& ref) {
    const std::shared_ptr<DepositRepository> repository = ref.read(depositRepositoryProvider);
    // Gone when this build is replaced or the provider disposed: no poll is armed then.
    const QPointer<QObject> build = ref.lifetime();
    // The log line after the await runs even if this build has been replaced, so it uses a copy
    // instead of the notifier's member.
    const QString id = id_;
    QCoro::Task<Result<DepositRequest>> loading = repository->getRequest(id);
    const Result<DepositRequest> result = co_await loading;
    // A failed fetch counts as unsettled and is tried again. The isSuccess test must come first,
    // since success() is dereferenced right after it.
    const bool settled = result.isSuccess() &&
                         result.success()->data.status != DepositRequestStatus::pendingVerification;
    // Arming comes before the throw below; the other way round, one failed fetch would end the
    // polling.
    if (build && !settled) {
        // The delay runs from the reply, not from the request: if a reply takes 2 s, the next
        // fetch starts about 12 s after the previous one.
        ref.timeSource().singleShot(pollMs, build, [this] { this->ref().invalidateSelf(); });
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<DepositRequestNotifier>(
            QStringLiteral("poll %1 failed: %2").arg(id, failure->message));
        // The watcher sees the error even though a retry may already be scheduled.
        throw ApiMessageException(failure->message);
    }
    co_return result.success()->data;
}
