/*
 * Brings the conversation up to date by asking the server what changed since the cached cursor.
 * requestMessageCheck sends the question over the socket and arms a timer; the answer enters
 * through applySocketCheckResult, while a failed send or an expired timer goes to
 * refreshViaMessageDeltaSync over HTTP. Both routes meet in applyMessageCheckResult, which
 * repaints from cache, drains delta pages or reloads the newest page. checkInFlight_ and
 * deltaRunning_ prevent overlap, and work turned away is noted in deferredRefresh_. After a
 * co_await the LifetimeToken must be tested before members are touched, since the notifier may be
 * gone.
 */
#include "features/conversation/presentation/providers/message_notifier.h"

#include "core/logging/dev_log.h"
#include "core/types/json_fields.h"
#include "features/attachment/domain/entities/attachment.h"
#include "features/conversation/data/services/attachment_auto_download_service.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/domain/usecases/check_messages_use_case.h"
#include "features/conversation/domain/usecases/get_messages_use_case.h"
#include "features/conversation/domain/usecases/sync_messages_use_case.h"
#include "features/conversation/presentation/utils/message_merge.h"

#include <QStringList>

#include <exception>

namespace {

QList<ChatMessage> checkRowsAsMessages(const QList<ChatMessageModel>& models) {
    return QList<ChatMessage>(models.cbegin(), models.cend());
}

// Builds the log text for a catch-up page: a deleted row without attachments becomes its type name
// followed by "/deleted/0att", rows are joined with commas, and an empty list gives an empty
// string.
QString catchUpRowSummary(const QList<ChatMessage>& rows) {
    QStringList parts;
    parts.reserve(rows.size());
    for (const ChatMessage& row : rows) {
        QString part = messageTypeName(row.messageType);
        if (row.isDeleted) {
            part += QStringLiteral("/deleted");
        }
        part += QStringLiteral("/%1att").arg(row.attachments.size());
        parts.append(part);
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

// Starts at most one check at a time and returns without waiting for the socket reply. A
// successful return therefore means only that the question was sent or deferred, not that the list
// is current.
QCoro::Task<void> MessageNotifier::requestMessageCheck() {
    // An active fallback timer means a sent check still awaits its reply, so that period counts as
    // busy too. The caller gets a repaint from cache now, and the deferred flag asks for another
    // load later.
    if (checkInFlight_ || time().isActive(checkFallbackTimer_)) {
        deferredRefresh_ = true;
        QCoro::Task<void> repainting = repaintMessagesFromCache();
        co_await repainting;
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    checkInFlight_ = true;
    try {
        const std::shared_ptr<MessageRepository> repository = deps_.repository;
        QCoro::Task<std::optional<MessageCursor>> reading =
            repository->getCachedMessageCursor(deps_.slug);
        const std::optional<MessageCursor> cursor = co_await reading;
        if (!alive) {
            co_return;
        }
        // Without a cursor there is no point in time to ask about, so the newest page is fetched
        // whole. The deferred flag is cleared before the fetch, not after, so a request that
        // arrives while it runs can set it again.
        if (!cursor) {
            deferredRefresh_ = false;
            QCoro::Task<void> refreshing = fullPageOneRefresh();
            co_await refreshing;
            if (alive) {
                checkInFlight_ = false;
            }
            co_return;
        }
        QCoro::Task<Result<bool>> sending =
            repository->sendMessageCheck(cursor->updatedSince, deps_.slug, deps_.currentUserId);
        const Result<bool> sent = co_await sending;
        if (!alive) {
            co_return;
        }
        if (const auto* failure = sent.failure()) {
            devLogAs<MessageNotifier>(
                QStringLiteral("MessageNotifier: message-check whisper not sent — "
                               "HTTP fallback (") +
                failure->message + QStringLiteral(")"));
            // Must be cleared before the delta sync starts: that sync ends by draining deferred
            // work, which can come back into requestMessageCheck through loadMessages and would be
            // turned away if the flag were still set.
            checkInFlight_ = false;
            QCoro::Task<void> checking = refreshViaMessageDeltaSync();
            co_await checking;
            co_return;
        }
        if (deps_.announcePendingCheck) {
            deps_.announcePendingCheck(deps_.slug);
        }
        // Armed while checkInFlight_ is still true. Once the flag drops after the repaint, the
        // running timer takes over as the busy marker, which leaves no gap in which a second check
        // could be sent.
        armMessageCheckFallback();
        QCoro::Task<void> repainting = repaintMessagesFromCache();
        co_await repainting;
        if (alive) {
            checkInFlight_ = false;
        }
    } catch (...) {
        // The flag is a member, so it is released only if the notifier still exists; the exception
        // travels on to the caller either way.
        if (alive) {
            checkInFlight_ = false;
        }
        throw;
    }
}

void MessageNotifier::armMessageCheckFallback() {
    // Cancelling the earlier timer first keeps one fallback pending at most, so a single
    // unanswered check cannot trigger two HTTP syncs.
    time().cancel(checkFallbackTimer_);
    checkFallbackTimer_ = time().singleShot(checkReplyWaitMs, timerContext_.get(), [this] {
        devLogAs<MessageNotifier>(
            QStringLiteral("MessageNotifier: no socket reply in 5s — HTTP fallback"));
        startTask(refreshViaMessageDeltaSync());
    });
}

// Applies a reply that came over the socket. The cursor is read again from the cache here, so the
// result is compared with the position held now, not with the one sent in the question.
QCoro::Task<void> MessageNotifier::applySocketCheckResult(MessageCheckResult result) {
    // Cancelled before anything else, even when the result is then set aside: the reply has come,
    // so the HTTP fallback must not fire, and later checks must not see the timer as active.
    time().cancel(checkFallbackTimer_);
    // A delta already running owns the cursor and the cache. This result is dropped instead of
    // queued, and the deferred flag makes the running delta start a fresh load when it ends.
    if (deltaRunning_) {
        deferredRefresh_ = true;
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    deltaRunning_ = true;
    std::exception_ptr failure;
    try {
        const std::shared_ptr<MessageRepository> repository = deps_.repository;
        QCoro::Task<std::optional<MessageCursor>> reading =
            repository->getCachedMessageCursor(deps_.slug);
        const std::optional<MessageCursor> cursor = co_await reading;
        if (alive) {
            if (cursor) {
                QCoro::Task<void> applying = applyMessageCheckResult(result, *cursor);
                co_await applying;
            } else {
                QCoro::Task<void> refreshing = fullPageOneRefresh();
                co_await refreshing;
            }
        }
    } catch (...) {
        // The exception is kept rather than rethrown, so control always reaches the release of
        // deltaRunning_ and the drain below; a failed application ends as a log line.
        failure = std::current_exception();
    }
    if (!alive) {
        co_return;
    }
    // Released before draining, because the drained load may lead straight back to a delta sync,
    // which would only defer itself again if the flag were still set.
    deltaRunning_ = false;
    if (failure) {
        devLogAs<MessageNotifier>(QStringLiteral("check result not applied for ") + deps_.slug);
    }
    QCoro::Task<void> draining = drainDeferredRefresh();
    co_await draining;
}

// Runs the HTTP check under the same deltaRunning_ lock as the socket path. Failures derived from
// std::exception are logged here and do not reach the caller, so the deferred work is still
// drained after them.
QCoro::Task<void> MessageNotifier::refreshViaMessageDeltaSync() {
    if (deltaRunning_) {
        deferredRefresh_ = true;
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    deltaRunning_ = true;
    try {
        QCoro::Task<void> running = runMessageDeltaSync();
        co_await running;
    } catch (const std::exception& error) {
        if (alive) {
            devLogAs<MessageNotifier>(QStringLiteral("Unexpected error in the message check: ") +
                                      QString::fromUtf8(error.what()));
        }
    }
    if (!alive) {
        co_return;
    }
    deltaRunning_ = false;
    QCoro::Task<void> draining = drainDeferredRefresh();
    co_await draining;
}

QCoro::Task<void> MessageNotifier::runMessageDeltaSync() {
    const LifetimeToken alive = guard_.token();
    const std::shared_ptr<MessageRepository> repository = deps_.repository;
    QCoro::Task<std::optional<MessageCursor>> reading =
        repository->getCachedMessageCursor(deps_.slug);
    const std::optional<MessageCursor> cursor = co_await reading;
    if (!alive) {
        co_return;
    }
    if (!cursor) {
        QCoro::Task<void> refreshing = fullPageOneRefresh();
        co_await refreshing;
        co_return;
    }
    const std::shared_ptr<CheckMessagesUseCase> check = deps_.checkMessages;
    QCoro::Task<Result<MessageCheckResult>> checking =
        check->call(deps_.slug, cursor->updatedSince);
    const Result<MessageCheckResult> result = co_await checking;
    if (!alive) {
        co_return;
    }
    // The failure is published first and the retry armed second, so the state already shows the
    // failed sync while the backoff runs. Once the retries are used up, that state simply remains.
    if (const auto* failure = result.failure()) {
        settleMessageDelta(failure->message);
        armDeltaRetry();
        co_return;
    }
    QCoro::Task<void> applying = applyMessageCheckResult(result.success()->data, *cursor);
    co_await applying;
}

// Holds the server's read marker in checkLastSeen_ just for the length of the reconciliation,
// where repaintMessagesFromCache prefers it over a marker derived from cached rows. It is reset on
// success and on exception, so a later repaint cannot pick up a stale marker.
QCoro::Task<void> MessageNotifier::applyMessageCheckResult(MessageCheckResult result,
                                                           MessageCursor cursor) {
    const LifetimeToken alive = guard_.token();
    checkLastSeen_ = result.lastSeenPresent ? result.lastSeen : std::nullopt;
    try {
        QCoro::Task<void> reconciling = reconcileWithCheck(result, cursor);
        co_await reconciling;
    } catch (...) {
        if (alive) {
            checkLastSeen_.reset();
        }
        throw;
    }
    if (alive) {
        checkLastSeen_.reset();
    }
}

// Chooses one of three outcomes, in this order: a server reset replaces the cache, a change since
// the cursor drains delta pages, and no change settles the state and repaints from the cache.
QCoro::Task<void> MessageNotifier::reconcileWithCheck(MessageCheckResult result,
                                                      MessageCursor cursor) {
    const LifetimeToken alive = guard_.token();
    const bool changed =
        messageCheckHasChangesSince(result, json_fields::parseUtcDateTime(cursor.updatedSince));
    // The opening flag is consumed by the first reconciliation that sees it, whatever its outcome,
    // so a later background check does not inherit the shorter page limit of an opening load.
    const bool opening = openingLoad_;
    openingLoad_ = false;
    if (result.check.reset) {
        deltaRetryAttempts_ = 0;
        QCoro::Task<void> replacing = fullPageOneRefresh(true);
        co_await replacing;
        co_return;
    }
    if (changed) {
        setSyncStatus(MessageSyncStatus::syncing);
        try {
            QCoro::Task<void> draining = drainMessageDeltaPages(cursor, opening);
            co_await draining;
        } catch (...) {
            // Only a status that is still syncing goes back to idle. If the drain has already
            // recorded failed, overwriting it here would hide the failure.
            if (alive && state_.syncStatus == MessageSyncStatus::syncing) {
                setSyncStatus(MessageSyncStatus::idle);
            }
            throw;
        }
        if (alive && state_.syncStatus == MessageSyncStatus::syncing) {
            setSyncStatus(MessageSyncStatus::idle);
        }
        co_return;
    }
    deltaRetryAttempts_ = 0;
    update({.deltaSyncFailed = false, .syncStatus = MessageSyncStatus::idle});
    // Passing true retires the seeded unread count: the server has confirmed that the cached rows
    // are current, so the unread anchor can be settled from them.
    QCoro::Task<void> repainting = repaintMessagesFromCache(true);
    co_await repainting;
}

// Walks the delta page by page from the cursor, caching each page before moving on. It ends in one
// of four ways: complete, capped, stopped by an unusable next cursor, or replaced by a full
// refresh; a failed fetch leaves early and arms a retry.
QCoro::Task<void> MessageNotifier::drainMessageDeltaPages(MessageCursor cursor, bool openingLoad) {
    const LifetimeToken alive = guard_.token();
    const std::shared_ptr<MessageRepository> repository = deps_.repository;
    const std::shared_ptr<SyncMessagesUseCase> sync = deps_.syncMessages;
    const QString slug = deps_.slug;
    QString since = cursor.updatedSince;
    std::optional<QString> sinceId = cursor.sinceId;
    int pages = 0;
    qsizetype rows = 0;

    // The starting position is stored before the first fetch, so a pass that breaks off has a
    // recorded place to resume from.
    QCoro::Task<void> persisting = repository->persistMessageSyncCursor(cursor, slug);
    co_await persisting;
    if (!alive) {
        co_return;
    }
    // Read once from the starting cursor and used for all pages of the pass. An empty floor turns
    // catch-up downloads off without affecting the messages themselves.
    QCoro::Task<std::optional<QDateTime>> flooring = autoDownloadCatchUpFloor(cursor);
    const std::optional<QDateTime> floor = co_await flooring;
    if (!alive) {
        co_return;
    }

    bool complete = false;
    bool capped = false;
    for (;;) {
        ++pages;
        QCoro::Task<Result<MessageSyncResponseModel>> fetching = sync->call(slug, since, sinceId);
        const Result<MessageSyncResponseModel> reply = co_await fetching;
        if (!alive) {
            co_return;
        }
        if (const auto* failure = reply.failure()) {
            anchorPending_ = false;
            update({.deltaSyncFailed = true, .syncStatus = MessageSyncStatus::failed});
            // Pages cached earlier in this pass are still worth showing, so the list is repainted
            // before the error is published as the last change.
            QCoro::Task<void> repainting = repaintMessagesFromCache();
            co_await repainting;
            if (!alive) {
                co_return;
            }
            update({.error = failure->message});
            armDeltaRetry();
            co_return;
        }
        const MessageSyncResponseModel& page = reply.success()->data;
        if (page.reset) {
            QCoro::Task<void> replacing = fullPageOneRefresh(true);
            co_await replacing;
            co_return;
        }
        const QList<ChatMessage> pageRows = checkRowsAsMessages(page.messages);
        logUnreadAnchorDiag(state_.lastSeen, pageRows, "syncPage");
        QCoro::Task<void> caching = repository->cacheMessages(page.messages, slug);
        co_await caching;
        if (!alive) {
            co_return;
        }
        // Repaints during the drain happen only when the page holds an id the list lacks. A page
        // of edits to known rows waits for the final repaint. The two false arguments keep the
        // seeded count and leave the loading flag alone while the walk goes on.
        const bool bringsNew =
            std::any_of(pageRows.cbegin(), pageRows.cend(),
                        [this](const ChatMessage& row) { return !state_.containsMessage(row.id); });
        if (bringsNew) {
            QCoro::Task<void> repainting = repaintMessagesFromCache(false, false);
            co_await repainting;
            if (!alive) {
                co_return;
            }
        }
        if (floor && deps_.autoDownloader) {
            const QList<ChatMessage> above =
                AttachmentAutoDownloadService::rowsAboveFloor(pageRows, *floor);
            devLogAs<MessageNotifier>(
                QStringLiteral("auto-download catch-up page %1: %2/%3 row(s) above "
                               "the floor [%4]")
                    .arg(pages)
                    .arg(above.size())
                    .arg(pageRows.size())
                    .arg(catchUpRowSummary(above)));
            autoDownload(above);
        }
        // The next position is saved only after this page's rows were cached, so the stored cursor
        // does not run ahead of the cache. The write is started without waiting for it.
        if (page.nextSince) {
            startTask(repository->persistMessageSyncCursor(
                MessageCursor{.updatedSince = *page.nextSince, .sinceId = page.nextSinceId}, slug));
        }
        rows += pageRows.size();
        if (!page.hasMore) {
            complete = true;
            break;
        }
        if (!page.nextSince) {
            devLogAs<MessageNotifier>(
                QStringLiteral("message delta: has_more without a next cursor — "
                               "stopping"));
            break;
        }
        // A server that repeats the same cursor would return the same page again without end, so
        // both parts, the time and the id, are compared; a step in the id alone counts as
        // progress.
        if (*page.nextSince == since && page.nextSinceId == sinceId) {
            devLogAs<MessageNotifier>(
                QStringLiteral("message delta: cursor did not advance — stopping"));
            break;
        }
        if (pages >= drainPageCap) {
            devLogAs<MessageNotifier>(
                QStringLiteral("message delta: page cap reached — resuming on the next gate"));
            capped = true;
            break;
        }
        // An opening load gives the delta two pages. If page 2 still reports more, say after a
        // long absence, fetching the newest page outright replaces the walk. Page 1 with more to
        // come just continues.
        if (openingLoad && pages >= 2) {
            cappedPasses_ = 0;
            deltaRetryAttempts_ = 0;
            QCoro::Task<void> replacing = fullPageOneRefresh(true);
            co_await replacing;
            co_return;
        }
        since = *page.nextSince;
        sinceId = page.nextSinceId;
    }
    Q_UNUSED(rows);

    if (complete) {
        deltaRetryAttempts_ = 0;
        update({.deltaSyncFailed = false, .syncStatus = MessageSyncStatus::idle});
    }
    if (capped) {
        // The first capped pass raises the count from 0 to 1 and arms a continuation; a second one
        // raises it to 2 and gives way to a full refresh. A pass that completes or stops on a bad
        // cursor sets the count back to 0.
        ++cappedPasses_;
        if (cappedPasses_ >= 2) {
            cappedPasses_ = 0;
            deltaRetryAttempts_ = 0;
            QCoro::Task<void> replacing = fullPageOneRefresh(true);
            co_await replacing;
            co_return;
        }
    } else {
        cappedPasses_ = 0;
    }
    if (!complete) {
        anchorPending_ = false;
    }
    // The seeded unread count is retired only by a complete pass; a partial one does not know the
    // whole unread range yet.
    QCoro::Task<void> repainting = repaintMessagesFromCache(complete);
    co_await repainting;
    if (!alive) {
        co_return;
    }
    if (capped) {
        armDrainContinuation();
    }
}

// Schedules the next stretch of a capped drain as a silent refresh, which asks again from the
// stored position and does not mark itself as an opening load.
void MessageNotifier::armDrainContinuation() {
    time().cancel(drainContinuationTimer_);
    drainContinuationTimer_ = time().singleShot(drainContinuationMs, timerContext_.get(), [this] {
        devLogAs<MessageNotifier>(QStringLiteral("MessageNotifier: resuming capped drain for ") +
                                  deps_.slug);
        startTask(loadMessages({}, true, true));
    });
}

// Retries stop at maxDeltaRetries. The wait is computed from the count before it is raised, so the
// first retry uses attempt 0 and leaves the counter at 1.
void MessageNotifier::armDeltaRetry() {
    if (deltaRetryAttempts_ >= maxDeltaRetries) {
        return;
    }
    const std::int64_t wait = transientRetryBackoff(deltaRetryAttempts_, deps_.randomDraw);
    ++deltaRetryAttempts_;
    time().cancel(deltaRetryTimer_);
    deltaRetryTimer_ = time().singleShot(wait, timerContext_.get(), [this] {
        devLogAs<MessageNotifier>(QStringLiteral("MessageNotifier: retrying failed delta for ") +
                                  deps_.slug);
        // The silent argument matters: a refresh that is not silent sets deltaRetryAttempts_ to 0
        // in loadMessages, and the limit above would then never be reached.
        startTask(loadMessages({}, true, true));
    });
}

void MessageNotifier::settleMessageDelta(const QString& error) {
    anchorPending_ = false;
    update({.isLoading = false,
            .error = error,
            .hasMore = false,
            .deltaSyncFailed = true,
            .syncStatus = MessageSyncStatus::failed});
}

// Fetches the newest page, reads further back if the unread boundary is not on it, and publishes
// the result as the new list. With replaceCache the stored conversation is exchanged for the
// fetched page as well.
QCoro::Task<void> MessageNotifier::fullPageOneRefresh(bool replaceCache) {
    const LifetimeToken alive = guard_.token();
    // Taken before the fetch, since the list can change during the wait; reconcileDeepenGap needs
    // to know which ids were present at the start.
    QSet<QString> idsBefore;
    idsBefore.reserve(state_.messages.size());
    for (const ChatMessage& m : state_.messages) {
        idsBefore.insert(m.id);
    }
    const std::shared_ptr<GetMessagesUseCase> getMessages = deps_.getMessages;
    const std::shared_ptr<MessageRepository> repository = deps_.repository;
    const QString slug = deps_.slug;
    QCoro::Task<Result<MessageListResponse>> fetching = getMessages->call(slug, 1, pageSize);
    const Result<MessageListResponse> reply = co_await fetching;
    if (!alive) {
        co_return;
    }
    if (const auto* failure = reply.failure()) {
        settleMessageDelta(failure->message);
        co_return;
    }
    const MessageListResponse& page = reply.success()->data;
    // The cache is cleared only once a good reply is in hand, so a failed fetch leaves it intact.
    // Clearing and refilling use locals alone and have no lifetime test between them, so a
    // notifier destroyed midway does not leave the conversation empty on disk.
    if (replaceCache) {
        QCoro::Task<void> clearing = repository->clearCachedConversation(slug);
        co_await clearing;
        QCoro::Task<void> caching = repository->cacheMessages(page.messages, slug);
        co_await caching;
        if (!alive) {
            co_return;
        }
    }
    QList<ChatMessage> fetched = checkRowsAsMessages(page.messages);
    sortMessagesChronologically(fetched);
    std::optional<LastSeen> marker;
    if (page.lastSeen) {
        marker = page.lastSeen->toEntity();
    }
    bool hasMore = page.meta.hasNextPage();
    int nextPage = int(page.meta.currentPage) + 1;
    if (!unreadBoundaryLoaded(fetched, marker)) {
        QCoro::Task<Deepened> deepening =
            deepenToUnreadBoundary(marker, nextPage, fetched, hasMore);
        Deepened deepened = co_await deepening;
        if (!alive) {
            co_return;
        }
        fetched = std::move(deepened.messages);
        hasMore = deepened.hasMore;
        nextPage = deepened.nextPage;
    }
    logUnreadAnchorDiag(marker, fetched, "fullPageOneRefresh");
    startTask(repository->clearMessageSyncCursor(slug));

    // Copied out first because the update below clears the seeded count, while
    // scheduleUnreadAnchor still needs its value.
    const std::optional<int> seed = state_.seededUnreadCount;
    // Optimistic rows are carried over from the list as it is now, after the waits, so a message
    // sent during the fetch is considered too.
    const MessageList next =
        withCarriedOptimistic(reconcileDeepenGap(fetched, idsBefore), state_.messages);
    update({.messages = next,
            .isLoading = false,
            .hasMore = hasMore,
            .currentPage = nextPage,
            .lastSeen = marker,
            .deltaSyncFailed = false,
            .syncStatus = MessageSyncStatus::idle,
            .clearLastSeen = !marker,
            .clearSeededUnreadCount = true});
    scheduleUnreadAnchor(fetched, marker, true, seed);
}

// Adds older pages until the unread boundary is loaded. Four rounds after page 1 make at most five
// page fetches per refresh; a failed round ends the search and returns what was gathered so far.
QCoro::Task<MessageNotifier::Deepened>
MessageNotifier::deepenToUnreadBoundary(std::optional<LastSeen> marker, int nextPage,
                                        QList<ChatMessage> messages, bool hasMore) {
    Deepened out{hasMore, std::move(messages), nextPage};
    // Above this count the boundary is taken as too far back to chase: a seed of 60 still deepens,
    // 61 returns the input unchanged.
    if (state_.seededUnreadCount && *state_.seededUnreadCount > 60) {
        co_return out;
    }
    const LifetimeToken alive = guard_.token();
    const std::shared_ptr<GetMessagesUseCase> getMessages = deps_.getMessages;
    for (int round = 0; round < 4; ++round) {
        if (!marker || unreadBoundaryLoaded(out.messages, marker) || !out.hasMore) {
            break;
        }
        QCoro::Task<Result<MessageListResponse>> fetching =
            getMessages->call(deps_.slug, out.nextPage, pageSize);
        const Result<MessageListResponse> reply = co_await fetching;
        if (!alive) {
            co_return out;
        }
        if (const auto* failure = reply.failure()) {
            devLogAs<MessageNotifier>(QStringLiteral("Error deepening to unread boundary: ") +
                                      failure->message);
            break;
        }
        const MessageListResponse& page = reply.success()->data;
        QList<ChatMessage> rows = checkRowsAsMessages(page.messages);
        sortMessagesChronologically(rows);
        out.messages = mergeAndSortMessagesById(out.messages, rows);
        out.hasMore = page.meta.hasNextPage();
        out.nextPage = int(page.meta.currentPage) + 1;
    }
    co_return out;
}

QCoro::Task<void> MessageNotifier::drainDeferredRefresh() {
    if (!deferredRefresh_ && !pendingResync_) {
        co_return;
    }
    // All flags are cleared before the load, so one load answers both kinds of request, and a
    // request made during it is kept for the next drain.
    deferredRefresh_ = false;
    pendingResync_ = false;
    pendingResyncSilent_ = false;
    QCoro::Task<void> loading = loadMessages({}, true, true);
    co_await loading;
}

void MessageNotifier::setSyncStatus(MessageSyncStatus status) {
    if (state_.syncStatus == status) {
        return;
    }
    // The current error is sent along, so a mere status change leaves it standing.
    update({.error = state_.error, .syncStatus = status});
}

// Shows syncing at once, then runs a refresh that is not silent, which also gives the automatic
// retries their full allowance again.
QCoro::Task<void> MessageNotifier::retryMessageSync() {
    setSyncStatus(MessageSyncStatus::syncing);
    QCoro::Task<void> loading = loadMessages({}, true);
    co_await loading;
}
