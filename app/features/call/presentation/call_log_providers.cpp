/*
 * Loads the call history page by page, with a delayed search, and derives call details and peer
 * presence from it. A list's build fetches the first page, and loadMore appends further pages to
 * the rows already held. Results that arrive late are checked against a build counter, the search
 * text and the notifier's lifetime before they are stored. The loaded rows feed a text key of peer
 * ids, and the presence lookup watches that key.
 */
#include "features/call/presentation/call_log_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/logging/dev_log.h"
#include "core/types/api_message_exception.h"
#include "features/call/data/datasources/call_log_remote_datasource.h"
#include "features/call/data/repositories/call_log_repository_impl.h"
#include "features/call/domain/repositories/voice_call_repository.h"
#include "features/call/presentation/call_shell_providers.h"
#include "features/call/presentation/voice_call_providers.h"
#include "framework/async/coro.h"
#include "shared/env.h"

#include <QSet>

#include <algorithm>

namespace {

// The next offset moves by the page's limit, not by the rows received: offset 40 with limit 20
// gives 60 even if 15 rows came. The loading flag and the error keep their defaults, so a stored
// page also ends the loading state.
CallLogListState callLogStateFromPage(const QList<CallLogEntry>& before, const CallLogPage& page) {
    CallLogListState state;
    state.entries = before + page.entries;
    state.hasMore = page.hasMore();
    state.nextOffset = page.meta.offset + page.meta.limit;
    return state;
}

} // namespace

const Provider<std::shared_ptr<CallLogRepository>> callLogRepositoryProvider(
    [](Ref&) -> std::shared_ptr<CallLogRepository> {
        Env::defaultUrl();
        return std::make_shared<CallLogRepositoryImpl>(
            std::make_shared<CallLogRemoteDatasource>(BaseAPIService::shared()));
    },
    {.name = "callLogRepository"});

const NotifierProvider<ValueNotifier<QString>>
    callLogSearchQueryProvider({.name = "callLogSearchQuery", .autoDispose = true});
const NotifierProvider<ValueNotifier<bool>>
    callLogSearchExpandedProvider({.name = "callLogSearchExpanded", .autoDispose = true});

CallLogListState CallLogsNotifier::abandonedBuildState() const {
    // An abandoned wait can end while the newer build is being set up, and its result then
    // lands as the list's value; the rows on screen must survive that until the newer query's
    // first page arrives.
    return state().hasValue() ? state().value() : CallLogListState{};
}

// Reads without subscribing, so it can be called outside a build. Peer lists have no search and
// answer an empty text.
QString CallLogsNotifier::currentSearch() const {
    if (isPeerList_) {
        return QString();
    }
    return ref().read(callLogSearchQueryProvider).state().trimmed();
}

// Turns a failed Result into an exception: thrown from build it fails the whole list, while
// loadMore catches it and keeps the rows.
QCoro::Task<CallLogPage> CallLogsNotifier::fetch(qint64 offset, QString search) {
    const std::shared_ptr<CallLogRepository> repository = ref().read(callLogRepositoryProvider);
    QCoro::Task<Result<CallLogPage>> reading =
        repository->getCallLogs(CallLogRepository::pageSize, offset, peerId_, std::move(search));
    const Result<CallLogPage> result = co_await reading;
    if (const std::optional<QString> error = result.error()) {
        throw ApiMessageException(*error);
    }
    const CallLogPage page = *result.data();
    co_return page;
}

QCoro::Task<CallLogListState> CallLogsNotifier::build(Ref& ref) {
    // Watching the query makes a change of the text run build again. A peer list never watches it,
    // so typing in the search field leaves that list alone.
    const QString search =
        isPeerList_ ? QString() : ref.watch(callLogSearchQueryProvider).state().trimmed();
    // Gives this build its own number. Waits and page loads that began under a lower number can
    // tell that they are outdated.
    const std::uint64_t build = ++buildCount_;
    // Only a search waits for typing to pause; an empty text loads at once.
    if (!search.isEmpty()) {
        try {
            // Bound to this build: a newer query or the list's release ends the wait.
            QCoro::Task<void> waiting = delay(ref.timeSource(), searchDebounceMs, ref.lifetime());
            co_await waiting;
        } catch (const ContextDestroyedError&) {
            co_return abandonedBuildState();
        }
        // The wait can also end normally after a newer build has begun, so the number is compared
        // before a request is spent on an old query.
        if (!ref.mounted() || build != buildCount_) {
            co_return abandonedBuildState();
        }
    }
    QCoro::Task<CallLogPage> fetching = fetch(0, search);
    const CallLogPage page = co_await fetching;
    co_return callLogStateFromPage({}, page);
}

// Does nothing unless a first page is loaded and settled, more rows exist, no other page is
// loading and the last page did not fail. Scrolling can therefore call it repeatedly.
QCoro::Task<void> CallLogsNotifier::loadMore() {
    const AsyncValue<CallLogListState>& current = state();
    if (!current.hasValue() || current.isLoading() || current.hasError()) {
        co_return;
    }
    // A copy, because setData below replaces the state that `current` refers to.
    const CallLogListState before = current.value();
    if (!before.hasMore || before.isLoadingMore || before.loadMoreError) {
        co_return;
    }
    // Search text and build number are noted before the request, to be compared with the current
    // ones once it ends.
    const QString search = currentSearch();
    const std::uint64_t build = buildCount_;
    const LifetimeToken alive = guard();
    // Set before the first suspension, so a second call made during the request returns early.
    setData(before.copyWith({.isLoadingMore = true}));
    std::optional<CallLogPage> page;
    QString failure;
    try {
        QCoro::Task<CallLogPage> fetching = fetch(before.nextOffset, search);
        // Named first: GCC 12 mishandles a co_await whose value is passed to an assignment.
        CallLogPage fetched = co_await fetching;
        page = std::move(fetched);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!page) {
        devLog(QStringLiteral("Load more failed: ") + failure, QStringLiteral("CallLogsNotifier"));
    }
    // The lifetime token is tested first, as the members must not be touched once the notifier is
    // gone. A page for another query or an earlier build is dropped, or its rows would be mixed
    // into a different list.
    if (!alive || !mounted() || build != buildCount_ || currentSearch() != search) {
        co_return;
    }
    // Rows are appended to those held before the request: 20 rows plus a page of 20 give 40.
    if (page) {
        setData(callLogStateFromPage(before.entries, *page));
    } else {
        // Rows and offset stay as they were, so a retry asks for the same page. The stored error
        // blocks further automatic loads until then.
        setData(before.copyWith({.isLoadingMore = false, .loadMoreError = failure}));
    }
}

QCoro::Task<void> CallLogsNotifier::retryLoadMore() {
    if (!state().hasValue()) {
        co_return;
    }
    // A copy without changes clears the error, which loadMore would otherwise take as a reason to
    // return.
    setData(state().value().copyWith());
    QCoro::Task<void> loading = loadMore();
    co_await loading;
}

const AsyncNotifierProvider<CallLogsNotifier> callLogsProvider({.name = "callLogs",
                                                                .autoDispose = true});
const AsyncNotifierProviderFamily<PeerCallLogsNotifier, QString>
    peerCallLogsProvider({.name = "peerCallLogs", .autoDispose = true});

// Loads one call's detail; a failed Result is thrown and becomes the error of this provider.
QCoro::Task<CallDetail> CallDetailNotifier::build(Ref& ref) {
    const std::shared_ptr<CallLogRepository> repository = ref.read(callLogRepositoryProvider);
    QCoro::Task<Result<CallDetail>> reading = repository->getCallDetail(callId_);
    const Result<CallDetail> result = co_await reading;
    if (const std::optional<QString> error = result.error()) {
        throw ApiMessageException(*error);
    }
    const CallDetail detail = *result.data();
    co_return detail;
}

const AsyncNotifierProviderFamily<CallDetailNotifier, QString>
    callDetailProvider({.name = "callDetail", .autoDispose = true});

const Provider<QString> callLogPeerIdsProvider(
    [](Ref& ref) {
        const AsyncValue<CallLogListState>& logs = ref.watch(callLogsProvider).state();
        if (!logs.hasValue()) {
            return QString();
        }
        QSet<QString> ids;
        for (const CallLogEntry& entry : logs.value().entries) {
            // Entries without a peer id have no presence to look up.
            if (!entry.peerId.isEmpty()) {
                ids.insert(entry.peerId);
            }
        }
        // A QSet iterates in no fixed order, so without sorting the same peers could yield
        // different texts. Peers b, a, b give "a,b".
        QStringList sorted(ids.begin(), ids.end());
        std::sort(sorted.begin(), sorted.end());
        return sorted.join(QLatin1Char(','));
    },
    {.name = "callLogPeerIds", .autoDispose = true});

QCoro::Task<QMap<QString, CallPeerStatus>> CallLogPeerStatusNotifier::build(Ref& ref) {
    // Without a configured PBX, or without peers, the answer is an empty map and no request is
    // made.
    if (!ref.watch(isWazoConfiguredProvider)) {
        co_return QMap<QString, CallPeerStatus>{};
    }
    const QString key = ref.watch(callLogPeerIdsProvider);
    if (key.isEmpty()) {
        co_return QMap<QString, CallPeerStatus>{};
    }
    const std::shared_ptr<VoiceCallRepository> repository = ref.read(voiceCallRepositoryProvider);
    // Splitting restores the joined ids, which relies on no id containing a comma.
    QCoro::Task<Result<QList<CallPresence>>> fetching =
        repository->getPresences(key.split(QLatin1Char(',')));
    const Result<QList<CallPresence>> result = co_await fetching;
    QMap<QString, CallPeerStatus> statuses;
    // A failed lookup is logged and answers an empty map instead of an error, so the history still
    // shows without presence.
    if (const std::optional<QString> error = result.error()) {
        devLog(QStringLiteral("Presences failed: ") + *error, QStringLiteral("callLogPeerStatus"));
        co_return statuses;
    }
    // If a user id occurs twice, the later presence replaces the earlier one.
    for (const CallPresence& presence : *result.data()) {
        statuses.insert(presence.userId, presence.status());
    }
    co_return statuses;
}

const AsyncNotifierProvider<CallLogPeerStatusNotifier>
    callLogPeerStatusProvider({.name = "callLogPeerStatus", .autoDispose = true});
