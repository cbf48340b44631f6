/*
 * Keeps one conversation list current by painting cached rows and then asking the server what has
 * changed. A load reads the stored sync cursor; without one it fetches the first page in full,
 * otherwise it runs a check, drains the changed pages into the cache and repaints from there. A
 * socket check joins the same path with its answer already in hand. Each reload and each socket
 * check takes a new loadGeneration_ number, and older runs stop after a wait when they see it has
 * moved. State is set through publish(), which keeps the values derived from the rows in step.
 */
#include "features/conversation/presentation/providers/conversation_list_notifier.h"

#include "core/cleaners/cache_refresh_signals.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/socket_family_signals.h"
#include "core/types/delta_cursor.h"
#include "features/conversation/data/services/conversation_sync_queue.h"
#include "features/conversation/domain/entities/conversation_unread_totals.h"
#include "features/conversation/domain/repositories/conversation_repository.h"
#include "features/conversation/domain/usecases/check_conversations_use_case.h"
#include "features/conversation/domain/usecases/create_conversation_use_case.h"
#include "features/conversation/domain/usecases/get_conversations_use_case.h"
#include "features/conversation/domain/usecases/sync_conversations_use_case.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/conversation_confidentiality_notifier.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include "framework/state/ref.h"

#include <algorithm>

namespace {

// Newest updatedAt first; a stable sort keeps the order of rows with equal times.
void sortNewestFirst(QList<Conversation>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const Conversation& a, const Conversation& b) {
        return a.updatedAt > b.updatedAt;
    });
}

// Cursor times are written in UTC with milliseconds: 12:00:00 at two hours ahead of UTC becomes a
// text ending in T10:00:00.000Z.
QString utcIsoText(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

bool conversationListTypeIsExternal(ConversationListType type) {
    return type == ConversationListType::client;
}

// Conversations in a collection and archived ones belong to no list. One whose aiAction is "feed"
// goes to the report list alone, and the report list takes nothing else. The rest are divided by
// isExternalEnabled: when it is set the client list accepts the conversation and the other types
// refuse it, and the reverse when it is not.
bool conversationListTypeAccepts(ConversationListType type, const Conversation& conversation) {
    if (conversation.collectionId || conversation.isArchived) {
        return false;
    }
    const bool isFeed = conversation.aiAction == QStringLiteral("feed");
    if (isFeed != (type == ConversationListType::report)) {
        return false;
    }
    return type == ConversationListType::report ||
           conversation.isExternalEnabled == conversationListTypeIsExternal(type);
}

ConversationListState ConversationListNotifier::build(Ref& ref) {
    // These are watched, not read, so a changed dependency builds the notifier again. Runs of the
    // previous build may still be waiting at that moment, which is why the fields below are reset
    // and the generation is raised.
    getConversations_ = ref.watch(getConversationsUseCaseProvider);
    createConversation_ = ref.watch(createConversationUseCaseProvider);
    checkConversations_ = ref.watch(checkConversationsUseCaseProvider);
    syncConversations_ = ref.watch(syncConversationsUseCaseProvider);
    repository_ = ref.watch(conversationRepositoryProvider);
    externalOnly_ = ref.watch(conversationExternalOnlyProvider);
    // A rebuild starts empty; whatever ran for the previous build is stale.
    ++loadGeneration_;
    reloadQueued_ = false;
    unreadTotal_ = 0;
    rowIndex_ = RowIndex::stale;

    ref.listen(conversationListRefreshSignalProvider, [this] {
        // The coroutine starts with the call and goes on after its task object is destroyed, so
        // the listener does not wait for it.
        QCoro::Task<void> loading = loadConversations(false);
        Q_UNUSED(loading);
    });
    ref.listen(conversationListSilentRefreshSignalProvider, [this] {
        QCoro::Task<void> loading = loadConversations(true);
        Q_UNUSED(loading);
    });
    ref.listen(conversationSocketCheckResultProvider,
               [this](const std::optional<ConversationCheckPost>& post) {
                   // The signal is shared between lists, so a post that does not concern this
                   // list's key is passed over.
                   if (!post || !checkPostConcerns(*post, key_)) {
                       return;
                   }
                   QCoro::Task<void> applying =
                       applySocketCheckResult(conversationCheckResultOf(post->result));
                   Q_UNUSED(applying);
               });
    ref.listen(conversationFlatListEvictionSignalProvider,
               [this](const std::optional<ConversationFlatListEviction>& eviction) {
                   if (eviction) {
                       removeConversationById(eviction->conversationId);
                   }
               });
    return ConversationListState{};
}

QString ConversationListNotifier::listTypeName() const {
    return conversationListTypeName(key_.type);
}

// Goes into the check request: true for the client type, and for the other types as well while
// externalOnly_ is set.
bool ConversationListNotifier::checkExternalFlag() const {
    return conversationListTypeIsExternal(key_.type) || externalOnly_;
}

// A run that started as number 4 is stale once loadGeneration_ is 5. Callers test the token
// themselves before calling, because this method reads a member and the notifier may no longer
// exist after a wait.
bool ConversationListNotifier::isStale(const LifetimeToken& token, int generation) const {
    return !token || loadGeneration_ != generation;
}

void ConversationListNotifier::publish(ConversationListState next) {
    // Shared storage stands for unchanged rows. A copy of the state in which just flags were
    // altered still shares its list, so the unread total, the row index and the confidential set
    // are left alone. A newly built list counts as changed even if its rows are equal.
    const bool rowsChanged = !next.conversations.isSharedWith(state().conversations);
    // Kept as a copy because next is moved from below, while hydrate() still needs the rows.
    const QList<Conversation> rows = next.conversations;
    if (rowsChanged) {
        // Updated before setState(), so a listener it wakes finds the total that belongs to the
        // new rows.
        unreadTotal_ = ConversationUnreadTotals::unreadTotal(rows);
        rowIndex_ = RowIndex::stale;
    }
    setState(std::move(next));
    if (rowsChanged) {
        ref().read(conversationConfidentialityProvider).hydrate(rows);
    }
}

void ConversationListNotifier::setConversations(QList<Conversation> rows) {
    ConversationListState next = state();
    next.conversations = std::move(rows);
    next.error.reset();
    publish(std::move(next));
}

QCoro::Task<void> ConversationListNotifier::loadConversations(bool silent) {
    // Calls made during a load are folded together: three of them set the same flag and lead to
    // one further pass, which uses the silent value of the running call. A silent run leaves
    // isLoading down, so a call during it starts its own run, and the higher generation retires
    // the silent one.
    if (state().isLoading) {
        reloadQueued_ = true;
        co_return;
    }
    reloadQueued_ = false;
    const LifetimeToken alive = guard();
    while (true) {
        QCoro::Task<void> reloading = reloadFirstPage(silent);
        co_await reloading;
        // The token comes first because reloadQueued_ is a member. A request queued during the
        // pass is answered by another pass, since the rows just fetched may be older than the
        // event that asked for them.
        if (!alive || !reloadQueued_) {
            co_return;
        }
        reloadQueued_ = false;
    }
}

// Meant for the first showing of a list. hasFetched is also set when a load fails, so this does
// nothing after a failed first load; loadConversations() is the call that tries again.
QCoro::Task<void> ConversationListNotifier::ensureLoaded() {
    if (state().isLoading || state().hasFetched) {
        co_return;
    }
    QCoro::Task<void> loading = loadConversations(false);
    co_await loading;
}

QCoro::Task<void> ConversationListNotifier::reloadFirstPage(bool silent) {
    // The new number retires any earlier run that is still waiting, a socket check included.
    const int generation = ++loadGeneration_;
    const LifetimeToken alive = guard();
    std::optional<QString> failure;
    // Exceptions from the whole chain, cache reads included, end here. The refresh listeners drop
    // their task, so nobody there would receive one.
    try {
        QCoro::Task<void> body = reloadFirstPageBody(generation, silent);
        co_await body;
    } catch (...) {
        devLogAs<ConversationListNotifier>(
            QStringLiteral("conversation list reload failed — keeping painted rows: ") +
            exceptionText(std::current_exception()));
        failure = ExceptionHandler::handleException(std::current_exception());
    }
    // An empty list that failed shows the failure, not "no conversations".
    if (failure && alive && !isStale(alive, generation)) {
        settleAfterDelta(failure);
    }
}

QCoro::Task<void> ConversationListNotifier::reloadFirstPageBody(int generation, bool silent) {
    const LifetimeToken alive = guard();
    bool painted = false;
    // The cache is painted just for a list that has shown nothing yet. A refresh over existing
    // rows goes on to the server step directly.
    if (!state().hasFetched && state().conversations.isEmpty()) {
        QCoro::Task<bool> painting = paintFromCache();
        painted = co_await painting;
        if (!alive || isStale(alive, generation)) {
            co_return;
        }
    }
    // Unchanged flags keep the state object, so a quiet refresh notifies nobody.
    const bool loading = painted ? false : !silent;
    // After a cache paint the loading flag stays down even for a load that is not silent, because
    // there are rows to look at. An error left by an earlier run is dropped here.
    if (state().isLoading != loading || state().error) {
        ConversationListState next = state();
        next.isLoading = loading;
        next.error.reset();
        publish(std::move(next));
    }
    QCoro::Task<void> refreshing = refreshViaDeltaSync(generation);
    co_await refreshing;
}

QCoro::Task<bool> ConversationListNotifier::paintFromCache() {
    const LifetimeToken alive = guard();
    // The local pointer keeps this repository alive across the wait, even if a rebuild replaces
    // the member meanwhile.
    const std::shared_ptr<ConversationRepository> repository = repository_;
    QCoro::Task<QList<ConversationModel>> reading =
        repository->getCachedConversations(key_.companyId, maxCacheWindow, listTypeName());
    const QList<ConversationModel> cached = co_await reading;
    if (!alive) {
        co_return false;
    }
    QList<Conversation> rows;
    for (const ConversationModel& row : cached) {
        if (conversationListTypeAccepts(key_.type, row)) {
            rows.append(row);
        }
    }
    // Rows may have arrived while the cache was being read, and they must not be painted over.
    // False also tells the caller that nothing was painted here, so a load that is not silent
    // shows itself as busy.
    if (rows.isEmpty() || !state().conversations.isEmpty()) {
        co_return false;
    }
    sortNewestFirst(rows);
    ConversationListState next = state();
    next.conversations = std::move(rows);
    next.hasFetched = true;
    // Keeps loadMoreConversations() from running until the refresh that follows settles the list
    // and sets the flag again.
    next.hasMore = false;
    next.error.reset();
    publish(std::move(next));
    co_return true;
}

// Chooses between the two ways to refresh. The stored cursor marks how far the cache has followed
// the server; with no such mark there is nothing to compare against, and the first page is fetched
// in full. With one, a check tells whether there is anything to drain.
QCoro::Task<void> ConversationListNotifier::refreshViaDeltaSync(int generation) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<ConversationRepository> repository = repository_;
    QCoro::Task<std::optional<ConversationCursor>> reading =
        repository->getCachedConversationCursor(key_.companyId, listTypeName());
    const std::optional<ConversationCursor> cursor = co_await reading;
    if (!alive || isStale(alive, generation)) {
        co_return;
    }
    if (!cursor) {
        QCoro::Task<void> full = refreshViaFullList(generation);
        co_await full;
        co_return;
    }
    const std::shared_ptr<CheckConversationsUseCase> check = checkConversations_;
    QCoro::Task<Result<ConversationCheckResult>> checking =
        check->call(conversationListTypeFilter(key_.type), key_.companyId, checkExternalFlag(),
                    cursor->updatedSince);
    const Result<ConversationCheckResult> result = co_await checking;
    if (!alive || isStale(alive, generation)) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        settleAfterDelta(failure->message);
        co_return;
    }
    QCoro::Task<void> applying = applyCheckResult(result.success()->data, *cursor, generation);
    co_await applying;
}

// Finds the position to save after a page. The server's next cursor is used when both halves are
// present; otherwise the newest row is taken, and the greater id decides between equal times, so
// of ids "a" and "b" at 10:00 it is "b". A page with neither cursor nor rows gives no position.
std::optional<ConversationCursor>
ConversationListNotifier::highWaterOf(const ConversationSyncResponseModel& page) {
    if (page.nextSince && page.nextSinceId) {
        return ConversationCursor{*page.nextSince, *page.nextSinceId};
    }
    if (page.conversations.isEmpty()) {
        return std::nullopt;
    }
    const ConversationModel* best = &page.conversations.first();
    for (const ConversationModel& row : page.conversations) {
        if (row.updatedAt > best->updatedAt ||
            (row.updatedAt == best->updatedAt && row.id > best->id)) {
            best = &row;
        }
    }
    return ConversationCursor{utcIsoText(best->updatedAt), best->id};
}

// Drains the changes page by page into the cache, saving the cursor as it goes, and then repaints
// from the cache. A reset, whether in the check or in a page, abandons the drain for a full fetch.
// The parameters are values so that they live in the coroutine itself and stay valid across its
// waits.
QCoro::Task<void> ConversationListNotifier::applyCheckResult(ConversationCheckResult result,
                                                             ConversationCursor cursor,
                                                             int generation) {
    const LifetimeToken alive = guard();
    if (result.reset) {
        QCoro::Task<void> full = refreshViaFullList(generation);
        co_await full;
        co_return;
    }
    const std::shared_ptr<ConversationRepository> repository = repository_;
    std::optional<QDateTime> cursorTime;
    // The cursor is parsed to microseconds and cut to milliseconds: 1500999 becomes 1500. If it
    // cannot be parsed, cursorTime stays empty.
    if (const std::optional<qint64> micros = DeltaCursor::parseMicros(cursor.updatedSince)) {
        cursorTime = QDateTime::fromMSecsSinceEpoch(*micros / 1000, Qt::UTC);
    }
    // Without changes the drain is skipped, but the repaint at the end still runs, since it also
    // takes down the loading flag.
    if (result.hasChangesSince(cursorTime)) {
        QString since = cursor.updatedSince;
        QString sinceId = cursor.sinceId;
        int pages = 0;
        bool sawRows = false;
        bool complete = false;
        std::optional<ConversationCursor> lastMark;
        const std::shared_ptr<SyncConversationsUseCase> sync = syncConversations_;
        while (true) {
            ++pages;
            QCoro::Task<Result<ConversationSyncResponseModel>> fetching =
                sync->call(conversationListTypeFilter(key_.type), key_.companyId,
                           conversationListTypeIsExternal(key_.type), sinceId, since);
            const Result<ConversationSyncResponseModel> fetched = co_await fetching;
            if (!alive || isStale(alive, generation)) {
                co_return;
            }
            if (const Failure* failure = fetched.failure()) {
                settleAfterDelta(failure->message);
                co_return;
            }
            const ConversationSyncResponseModel& page = fetched.success()->data;
            if (page.reset) {
                QCoro::Task<void> full = refreshViaFullList(generation);
                co_await full;
                co_return;
            }
            // The rows are stored before the cursor moves past them. A run that stops between the
            // two steps fetches this page again next time; in the opposite order its rows would be
            // skipped.
            QCoro::Task<void> storing = applyDeltaPage(page.conversations);
            co_await storing;
            if (!alive || isStale(alive, generation)) {
                co_return;
            }
            sawRows = sawRows || !page.conversations.isEmpty();
            std::optional<ConversationCursor> mark = highWaterOf(page);
            // A page that gives no position of its own keeps that of the page before it, so the
            // saved cursor does not lose ground.
            if (!mark) {
                mark = lastMark;
            }
            if (mark) {
                QCoro::Task<void> marking = repository->persistConversationSyncCursor(
                    key_.companyId, *mark, listTypeName());
                co_await marking;
                if (!alive || isStale(alive, generation)) {
                    co_return;
                }
            }
            // The sole exit that counts as a complete drain. The three below leave complete false,
            // which keeps the gate floor step from moving the cursor past pages that were not
            // fetched.
            if (!page.hasNext) {
                complete = true;
                lastMark = mark;
                break;
            }
            // Going on needs both halves of the next cursor, since a time alone cannot tell apart
            // rows that share it.
            if (!page.nextSince || !page.nextSinceId) {
                devLogAs<ConversationListNotifier>(
                    QStringLiteral("conversation delta: has_next without a next cursor — "
                                   "stopping"));
                break;
            }
            // The same cursor would bring the same page again, and the loop would keep storing it
            // until the page cap.
            if (*page.nextSince == since && *page.nextSinceId == sinceId) {
                devLogAs<ConversationListNotifier>(
                    QStringLiteral("conversation delta: cursor did not advance — stopping"));
                break;
            }
            // Bounds the work of one run. The cursor saved above stays, so a later run continues
            // from the last stored page instead of from the beginning.
            if (pages >= maxSyncPages) {
                devLogAs<ConversationListNotifier>(
                    QStringLiteral("conversation delta: page cap reached — resuming on the "
                                   "next gate"));
                break;
            }
            since = *page.nextSince;
            sinceId = *page.nextSinceId;
            lastMark = mark;
        }
        // The check reported changes, yet the drain ended with no rows and no position. Left
        // alone, the cursor would stay behind the server's latest time and later checks would
        // report the same changes again. The gate floor, when there is one, moves the cursor
        // forward instead.
        if (complete && !sawRows && !lastMark) {
            const auto floor =
                DeltaCursor::gateFloor(cursor.updatedSince, cursor.sinceId, result.latestUpdatedAt,
                                       result.latestUpdatedAtRaw);
            if (floor) {
                devLogAs<ConversationListNotifier>(
                    QStringLiteral("conversation delta: empty drain — cursor advanced to "
                                   "the gate floor ") +
                    floor->first);
                QCoro::Task<void> flooring = repository->persistConversationSyncCursor(
                    key_.companyId, ConversationCursor{floor->first, floor->second},
                    listTypeName());
                co_await flooring;
                if (!alive || isStale(alive, generation)) {
                    co_return;
                }
            }
        }
    }
    // Reached after a drain that was cut short as well, so the pages already stored are shown.
    QCoro::Task<void> repainting = repaintFromCacheWindow(generation);
    co_await repainting;
}

// Sorts a page into removals and rows to store. Banned conversations are removed by slug, and
// those archived or put in a collection by id; a row that lacks the key it would be removed by is
// skipped. Of the others, just the rows this list's type accepts are stored.
QCoro::Task<void> ConversationListNotifier::applyDeltaPage(QList<ConversationModel> rows) {
    QStringList slugsToDelete;
    QStringList idsToDelete;
    QList<ConversationModel> toStore;
    for (const ConversationModel& row : rows) {
        if (row.participantStatus == ParticipantStatus::banned) {
            if (!row.slug.isEmpty()) {
                slugsToDelete.append(row.slug);
            }
        } else if (!row.collectionId && !row.isArchived) {
            if (conversationListTypeAccepts(key_.type, row)) {
                toStore.append(row);
            }
        } else if (!row.id.isEmpty()) {
            idsToDelete.append(row.id);
        }
    }
    // With these copies the cache writes can finish even if the notifier is destroyed during a
    // wait. The hand-off after them is the one step that needs it alive.
    const std::shared_ptr<ConversationRepository> repository = repository_;
    const QString companyId = key_.companyId;
    const QString listType = listTypeName();
    const LifetimeToken alive = guard();
    if (!slugsToDelete.isEmpty() || !idsToDelete.isEmpty()) {
        QCoro::Task<void> deleting = repository->deleteCachedConversationsBatch(
            companyId, idsToDelete, listType, slugsToDelete);
        co_await deleting;
    }
    if (!toStore.isEmpty()) {
        QCoro::Task<void> storing = repository->cacheConversations(companyId, toStore, listType);
        co_await storing;
        if (alive) {
            notifyRowsSynced(toStore);
        }
    }
}

// Passes stored rows on to the sync queue. Exceptions are caught here because the rows are already
// in the cache: a failed hand-off must not stop the drain or show as an error of the list.
void ConversationListNotifier::notifyRowsSynced(const QList<ConversationModel>& rows) {
    try {
        const QList<Conversation> plain(rows.begin(), rows.end());
        ref().read(conversationSyncQueueProvider)->enqueueAll(plain);
    } catch (...) {
        devLogAs<ConversationListNotifier>(
            QStringLiteral("ConversationList: background sync hand-off failed: ") +
            exceptionText(std::current_exception()));
    }
}

QCoro::Task<void> ConversationListNotifier::repaintFromCacheWindow(int generation) {
    const LifetimeToken alive = guard();
    // Reads back as many rows as are shown, so that a refresh does not shorten a list the user has
    // scrolled. If pageSize were 20 and maxCacheWindow 200, then 7 shown rows would read 20, 55
    // would read 55 and 300 would read 200.
    const int window = std::clamp(int(state().conversations.size()), pageSize, int(maxCacheWindow));
    const std::shared_ptr<ConversationRepository> repository = repository_;
    QCoro::Task<QList<ConversationModel>> reading =
        repository->getCachedConversations(key_.companyId, window, listTypeName());
    const QList<ConversationModel> cached = co_await reading;
    if (!alive || isStale(alive, generation)) {
        co_return;
    }
    QList<Conversation> shown;
    for (const ConversationModel& row : cached) {
        if (conversationListTypeAccepts(key_.type, row)) {
            shown.append(row);
        }
    }
    sortNewestFirst(shown);
    shown = preserveActiveUnread(std::move(shown));
    // Counts whole pages, with one as the least. For a page size of 20, 45 rows give 2, so the
    // next request asks for page 3; it overlaps the last five rows, which loadMoreConversations()
    // drops by id.
    const int page = shown.size() < pageSize ? 1 : int(shown.size() / pageSize);
    // Measured before the type filter, so rows filtered out do not end the paging early.
    const bool more = cached.size() >= pageSize;
    // When nothing differs no state is published, and a quiet refresh wakes no listener.
    if (isSettledWith(shown, page, more)) {
        co_return;
    }
    ConversationListState next = state();
    next.conversations = std::move(shown);
    next.isLoading = false;
    next.currentPage = page;
    next.hasMore = more;
    next.hasFetched = true;
    next.error.reset();
    publish(std::move(next));
}

// Tells whether publishing would change anything. A list that is loading or holds an error is not
// settled even with equal rows, because the caller still has to clear those. Shared storage is
// tested first, as it spares the comparison row by row.
bool ConversationListNotifier::isSettledWith(const QList<Conversation>& rows, int page,
                                             bool more) const {
    const ConversationListState& current = state();
    return current.hasFetched && !current.isLoading && !current.error &&
           current.currentPage == page && current.hasMore == more &&
           (current.conversations.isSharedWith(rows) || current.conversations == rows);
}

// The open conversation keeps the unread count it has on screen: with 0 shown and 3 in the cache,
// it stays 0. Other rows take the cached count. With no active conversation, or one that is not in
// the current list, the rows pass through unchanged.
QList<Conversation> ConversationListNotifier::preserveActiveUnread(QList<Conversation> rows) const {
    const std::optional<QString> active = ref().read(activeConversationProvider).state();
    if (!active || active->isEmpty()) {
        return rows;
    }
    const QList<Conversation>& current = state().conversations;
    const auto listed = std::find_if(current.begin(), current.end(),
                                     [&](const Conversation& c) { return c.slug == *active; });
    if (listed == current.end()) {
        return rows;
    }
    for (Conversation& row : rows) {
        if (row.slug == *active && row.unreadCount != listed->unreadCount) {
            row.unreadCount = listed->unreadCount;
        }
    }
    return rows;
}

// Replaces the whole list with the server's first page, so rows loaded beyond it leave the screen
// and paging starts again from page 1. It is the way out when there is no cursor or the server
// asks for a reset.
QCoro::Task<void> ConversationListNotifier::refreshViaFullList(int generation) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<GetConversationsUseCase> get = getConversations_;
    const std::shared_ptr<ConversationRepository> repository = repository_;
    QCoro::Task<Result<QList<ConversationModel>>> fetching =
        get->call(key_.companyId, conversationListTypeFilter(key_.type),
                  conversationListTypeIsExternal(key_.type), 1);
    const Result<QList<ConversationModel>> fetched = co_await fetching;
    if (!alive || isStale(alive, generation)) {
        co_return;
    }
    if (const Failure* failure = fetched.failure()) {
        // The rows on screen stay. Marking the list as fetched ends the first-load phase even
        // though the request failed, and the message is kept just for an empty list.
        ConversationListState next = state();
        next.isLoading = false;
        next.error = errorIfNothingPainted(failure->message);
        next.hasFetched = true;
        next.hasMore = true;
        publish(std::move(next));
        co_return;
    }
    const QList<ConversationModel>& page = fetched.success()->data;
    QList<Conversation> rows = ofThisType(evictBannedAndKeepRest(page));
    sortNewestFirst(rows);
    ConversationListState next = state();
    next.conversations = rows;
    next.isLoading = false;
    next.currentPage = 1;
    // Uses the size of the page as received. Banned rows and rows of another type are gone from
    // the list, but they still show that the server had a full page to send.
    next.hasMore = page.size() >= pageSize;
    next.hasFetched = true;
    next.error.reset();
    publish(std::move(next));

    // Built from the received models, because the repository stores those and the rows on screen
    // are plain conversations.
    QList<ConversationModel> kept;
    for (const ConversationModel& row : page) {
        if (row.participantStatus != ParticipantStatus::banned &&
            conversationListTypeAccepts(key_.type, row)) {
            kept.append(row);
        }
    }
    // The third argument is true for a short page, which means the server has no rows beyond it.
    // The task is not waited for; the rows are already on screen.
    QCoro::Task<void> reconciling = repository->reconcileCachedConversations(
        key_.companyId, kept, page.size() < pageSize, listTypeName());
    Q_UNUSED(reconciling);
    QCoro::Task<void> clearing =
        repository->clearConversationSyncCursor(key_.companyId, listTypeName());
    co_await clearing;
}

// Leaves banned conversations out of the result and starts removing them from the cache without
// waiting. The removal goes by slug, so a banned row with an empty slug is just left out.
QList<Conversation>
ConversationListNotifier::evictBannedAndKeepRest(const QList<ConversationModel>& rows) {
    QList<Conversation> kept;
    for (const ConversationModel& row : rows) {
        if (row.participantStatus == ParticipantStatus::banned) {
            if (!row.slug.isEmpty()) {
                QCoro::Task<void> deleting = repository_->deleteCachedConversationBySlug(
                    key_.companyId, listTypeName(), row.slug);
                Q_UNUSED(deleting);
            }
            continue;
        }
        kept.append(row);
    }
    return kept;
}

QList<Conversation> ConversationListNotifier::ofThisType(const QList<Conversation>& rows) const {
    QList<Conversation> kept;
    for (const Conversation& row : rows) {
        if (conversationListTypeAccepts(key_.type, row)) {
            kept.append(row);
        }
    }
    return kept;
}

QCoro::Task<void> ConversationListNotifier::loadMoreConversations() {
    // Paging waits for a running load, since that load may replace the rows and the page number
    // this request would build on.
    if (state().isLoading || state().isLoadingMore || !state().hasMore) {
        co_return;
    }
    const LifetimeToken alive = guard();
    ConversationListState loading = state();
    loading.isLoadingMore = true;
    // Published before the request goes out, so a further scroll event returns at the test above
    // instead of asking for the same page twice.
    publish(std::move(loading));
    const int page = state().currentPage + 1;
    const std::shared_ptr<GetConversationsUseCase> get = getConversations_;
    QCoro::Task<Result<QList<ConversationModel>>> fetching =
        get->call(key_.companyId, conversationListTypeFilter(key_.type),
                  conversationListTypeIsExternal(key_.type), page);
    const Result<QList<ConversationModel>> fetched = co_await fetching;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = fetched.failure()) {
        ConversationListState next = state();
        next.isLoadingMore = false;
        next.error = errorIfNothingPainted(failure->message);
        publish(std::move(next));
        co_return;
    }
    const QList<ConversationModel>& rows = fetched.success()->data;
    const QList<Conversation> fresh = ofThisType(evictBannedAndKeepRest(rows));
    // Taken after the wait, so changes made to the list meanwhile are kept. Pages can overlap when
    // conversations move between requests: ids 1, 2, 3 listed and 3, 4 fetched give 1, 2, 3, 4,
    // and the listed version of 3 stays.
    QList<Conversation> merged = state().conversations;
    QSet<QString> listed;
    for (const Conversation& row : merged) {
        listed.insert(row.id);
    }
    for (const Conversation& row : fresh) {
        if (!listed.contains(row.id)) {
            listed.insert(row.id);
            merged.append(row);
        }
    }
    // Appended rows may be newer than some already listed, so the merged list is sorted again.
    sortNewestFirst(merged);
    ConversationListState next = state();
    next.conversations = std::move(merged);
    next.isLoadingMore = false;
    next.currentPage = page;
    // A page shorter than pageSize is taken as the last one, counted before banned rows and other
    // types are left out.
    next.hasMore = rows.size() >= pageSize;
    next.error.reset();
    publish(std::move(next));
    QList<ConversationModel> toCache;
    for (const ConversationModel& row : rows) {
        if (row.participantStatus != ParticipantStatus::banned &&
            conversationListTypeAccepts(key_.type, row)) {
            toCache.append(row);
        }
    }
    cacheWriteThrough(toCache);
}

// Starts the write and does not wait for it, as the rows are already shown. Nothing is started for
// an empty list.
void ConversationListNotifier::cacheWriteThrough(const QList<ConversationModel>& rows) {
    if (rows.isEmpty()) {
        return;
    }
    QCoro::Task<void> writing =
        repository_->cacheConversations(key_.companyId, rows, listTypeName());
    Q_UNUSED(writing);
}

// Ends a run that could not bring new rows, leaving the painted ones in place. It takes down the
// loading flag and opens paging again, which paintFromCache() had closed. The list counts as
// fetched from here on, so ensureLoaded() will not repeat the load.
void ConversationListNotifier::settleAfterDelta(std::optional<QString> error) {
    ConversationListState next = state();
    next.isLoading = false;
    next.error = error ? errorIfNothingPainted(*error) : std::nullopt;
    next.hasFetched = true;
    next.hasMore = true;
    publish(std::move(next));
}

// Decides whether a failure reaches the screen. Over painted rows it is written to the log and
// dropped; an empty list has nothing else to show and keeps the message.
std::optional<QString> ConversationListNotifier::errorIfNothingPainted(const QString& error) const {
    if (!state().conversations.isEmpty()) {
        devLogAs<ConversationListNotifier>(
            QStringLiteral("conversation list load failed but rows are painted — "
                           "suppressing error/toast: ") +
            error);
        return std::nullopt;
    }
    return error;
}

QCoro::Task<void> ConversationListNotifier::applySocketCheckResult(ConversationCheckResult result) {
    // Before the first fetch there is no list to update, and a load in progress asks the server
    // itself, so the socket's answer is not needed in either case.
    if (!state().hasFetched || state().isLoading) {
        co_return;
    }
    // Takes a number like a reload does, so a silent reload still waiting gives way to this run
    // and the two do not both repaint.
    const int generation = ++loadGeneration_;
    const LifetimeToken alive = guard();
    std::optional<QString> failure;
    try {
        QCoro::Task<void> applying = applySocketCheckResultBody(std::move(result), generation);
        co_await applying;
    } catch (...) {
        devLogAs<ConversationListNotifier>(
            QStringLiteral("socket delta gate failed — keeping painted rows: ") +
            exceptionText(std::current_exception()));
        failure = ExceptionHandler::handleException(std::current_exception());
    }
    // A run that has been overtaken keeps its failure to itself, since the newer run settles the
    // state.
    if (failure && alive && !isStale(alive, generation)) {
        settleAfterDelta(failure);
    }
}

QCoro::Task<void>
ConversationListNotifier::applySocketCheckResultBody(ConversationCheckResult result,
                                                     int generation) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<ConversationRepository> repository = repository_;
    QCoro::Task<std::optional<ConversationCursor>> reading =
        repository->getCachedConversationCursor(key_.companyId, listTypeName());
    const std::optional<ConversationCursor> cursor = co_await reading;
    if (!alive || isStale(alive, generation)) {
        co_return;
    }
    if (!cursor) {
        // Without a cursor there is no point to drain from, so the choice is a full fetch or
        // nothing. A reset or a needToSync of true fetches, and a needToSync of false alone does
        // not. When needToSync is absent, the presence of latestUpdatedAt decides.
        const bool refetch = result.reset || result.needToSync.value_or(false) ||
                             (!result.needToSync && result.latestUpdatedAt);
        if (refetch) {
            QCoro::Task<void> full = refreshViaFullList(generation);
            co_await full;
        }
        co_return;
    }
    // From here the socket's answer is treated like that of a check this list made itself, with
    // the same drain, cursor and repaint steps.
    QCoro::Task<void> applying = applyCheckResult(std::move(result), *cursor, generation);
    co_await applying;
}
