/*
 * Loads messages into the conversation's state, from the local cache first and the server second.
 * loadMessages admits one load at a time and hands it to runLoad, which paints cached rows into an
 * empty list and then either fetches an older page or, for page 1, calls requestMessageCheck. A
 * refresh that arrives during a load is remembered in pendingResync_ and run by
 * drainPendingResync. loadMoreMessages and ensureMessageLoaded page backwards on top of this, and
 * the remaining methods reset or trim the list, start automatic downloads and refresh rows after a
 * directory update.
 */
#include "features/conversation/presentation/providers/message_notifier.h"

#include "core/logging/dev_log.h"
#include "features/conversation/data/services/attachment_auto_download_service.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/domain/usecases/get_messages_use_case.h"
#include "features/conversation/presentation/providers/one_shot_gate.h"
#include "features/conversation/presentation/utils/message_merge.h"
#include "framework/async/coro.h"

#include <QObject>

#include <coroutine>
#include <exception>

namespace {

QList<ChatMessage> asMessages(const QList<ChatMessageModel>& models) {
    return QList<ChatMessage>(models.cbegin(), models.cend());
}

// Takes its arguments by value and no notifier, so it can run to its end after the notifier is
// destroyed. The gate is finished after a caught failure as well, since the opening load is
// waiting on it.
QCoro::Task<void> warmDirectory(std::shared_ptr<MessageRepository> repository, QString slug,
                                std::shared_ptr<OneShotGate> wait) {
    try {
        QCoro::Task<void> warming = repository->warmMemberDirectory(slug);
        co_await warming;
    } catch (const std::exception& error) {
        // The repository logs its own failures; this is only a guard.
        devLogAs<MessageNotifier>(QStringLiteral("member directory warm-up failed: ") +
                                  QString::fromUtf8(error.what()));
    }
    wait->finish(false);
}

} // namespace

// Entry point for loads. Being busy drops a plain page request but remembers a refresh, and in
// jumped mode a silent refresh is only counted, so the reader is not pulled away from the window
// being viewed.
QCoro::Task<void> MessageNotifier::loadMessages(std::optional<int> page, bool refresh,
                                                bool silent) {
    if (state_.isLoading) {
        if (refresh) {
            pendingResync_ = true;
            // The latest caller decides whether the remembered refresh is silent; several
            // refreshes during one load collapse into one.
            pendingResyncSilent_ = silent;
        }
        co_return;
    }
    if (state_.mode == ChatMode::jumped) {
        if (silent) {
            ++tailShifts_;
            co_return;
        }
        newWhileJumpedIds_.clear();
        tailShifts_ = 0;
        // Leaving jumped mode empties the list, because its pages need not connect to the newest
        // ones. The empty list also makes runLoad treat this as an opening and paint from the
        // cache.
        update({.messages = QList<ChatMessage>{},
                .hasMore = true,
                .currentPage = 1,
                .mode = ChatMode::tail,
                .windowNewestPage = 0,
                .windowOldestPage = 0,
                .canPageNewer = false,
                .canPageOlder = false,
                .newWhileJumpedCount = 0,
                .anchoredAtUnread = false,
                .clearAnchorMarker = true});
    }
    if (refresh) {
        // Moves the anchor request onto this load. From here the load either settles the anchor or
        // clears anchorPending_ when it fails.
        if (anchorRequested_) {
            anchorRequested_ = false;
            anchorPending_ = true;
        }
        olderPagingPaused_ = false;
        // Only a refresh that is not silent restores the retry allowance. The automatic retries
        // are silent themselves, so they keep counting towards their limit.
        if (!silent) {
            deltaRetryAttempts_ = 0;
        }
    }
    QCoro::Task<void> running = runLoad(page, refresh, silent);
    co_await running;
}

// Runs one admitted load: optional cache paint, then the server step, then release of the waiters.
// The repository and slug are copied to locals so that they stay valid across the waits.
QCoro::Task<void> MessageNotifier::runLoad(std::optional<int> page, bool refresh, bool silent) {
    const LifetimeToken alive = guard_.token();
    // True just for an explicit page beyond 1 outside a refresh; a failure of such a load pauses
    // scroll-driven paging further down.
    const bool olderPage = !refresh && page && *page > 1;
    const bool openingPaint = state_.messages.isEmpty();
    update({.isLoading = true, .isSilentRefreshing = silent});
    loadRunning_ = true;
    const std::shared_ptr<MessageRepository> repository = deps_.repository;
    const QString slug = deps_.slug;
    int target = 1;
    try {
        if (openingPaint) {
            auto wait = std::make_shared<OneShotGate>();
            // Started before the cache is read so that both run side by side; the result is
            // collected through the gate after the first paint.
            startTask(warmDirectory(repository, slug, wait));

            QCoro::Task<QList<ChatMessageModel>> reading =
                repository->getCachedMessages(deps_.currentUserId, cachePaintLimit, slug, {});
            const QList<ChatMessageModel> cached = co_await reading;
            if (!alive) {
                co_return;
            }
            // The list is tested again because rows may have arrived during the read, and painting
            // older cached rows over them would lose the newer ones.
            if (!cached.isEmpty() && state_.messages.isEmpty()) {
                QList<ChatMessage> painted = asMessages(cached);
                sortMessagesChronologically(painted);
                const std::optional<LastSeen> derived = deriveLastSeenFromCache(painted);
                logUnreadAnchorDiag(derived, painted, "cachePaint");
                // Taken before the list is moved into the update, after which painted no longer
                // holds the rows.
                const qsizetype count = painted.size();
                update({.messages = std::move(painted), .lastSeen = derived});
                devLogAs<MessageNotifier>(
                    QStringLiteral("Painted %1 cached messages for %2").arg(count).arg(slug));
            }

            // Sends that had not gone through are merged in after the cache paint, so they appear
            // even when the cache itself was empty.
            QCoro::Task<QList<ChatMessage>> restoring = repository->getPendingSends(
                deps_.currentUserAvatar, deps_.currentUserId.value_or(QString()),
                deps_.currentUserName.value_or(QString()), slug);
            const QList<ChatMessage> failed = co_await restoring;
            if (!alive) {
                co_return;
            }
            if (!failed.isEmpty()) {
                update({.messages = mergeAndSortMessagesById(state_.messages, failed)});
                devLogAs<MessageNotifier>(
                    QStringLiteral("Restored %1 failed sends for %2").arg(failed.size()).arg(slug));
            }

            // The budget starts only now, so neither the cached paint nor the restored sends wait
            // for the directory. The gate yields false when the warm-up ends and true when this
            // timer ends the wait; a late warm-up carries on in the background.
            const TimeSource::TimerId budget = time().singleShot(
                directoryWaitMs, timerContext_.get(), [wait] { wait->finish(true); });
            OneShotGate::Awaiter awaiter{wait};
            const bool overBudget = co_await awaiter;
            if (!alive) {
                co_return;
            }
            time().cancel(budget);
            if (overBudget) {
                devLogAs<MessageNotifier>(
                    QStringLiteral("member directory warm-up over budget for ") + slug +
                    QStringLiteral(" — names resolve on the next repaint"));
            }
        }

        // An explicit page wins over the refresh flag. loadMessages(3) gives 3, a refresh without
        // a page gives 1, and a call with neither uses currentPage, which holds the next page to
        // fetch.
        target = page ? *page : (refresh ? 1 : state_.currentPage);
        if (target != 1) {
            devLogAs<MessageNotifier>(QStringLiteral("Loading messages for conversation: ") + slug);
            const std::shared_ptr<GetMessagesUseCase> getMessages = deps_.getMessages;
            QCoro::Task<Result<MessageListResponse>> fetching =
                getMessages->call(slug, target, pageSize);
            const Result<MessageListResponse> reply = co_await fetching;
            if (!alive) {
                co_return;
            }
            if (const auto* failure = reply.failure()) {
                anchorPending_ = false;
                devLogAs<MessageNotifier>(QStringLiteral("Error loading messages: ") +
                                          failure->message);
                if (olderPage) {
                    // Stops the scroll edge from repeating a failing request on each movement. A
                    // refresh or an explicit request for more lifts the pause.
                    olderPagingPaused_ = true;
                }
                // A failed refresh turns further paging off, while a failed older page leaves
                // hasMore as it was so that it can be tried again.
                update({.isLoading = false,
                        .error = failure->message,
                        .hasMore = refresh ? false : state_.hasMore});
            } else {
                settleOlderPage(reply.success()->data, refresh);
            }
        } else {
            // Marks the coming check as an opening one, which lets reconcileWithCheck cut a long
            // delta short. It has to be set before the check is requested, because the answer may
            // be processed within that call.
            if (!silent) {
                openingLoad_ = true;
            }
            // Page 1 is not fetched directly: the check decides whether the cache is enough. The
            // call may return while the socket reply is outstanding, so the load can finish before
            // new rows arrive.
            QCoro::Task<void> checking = requestMessageCheck();
            co_await checking;
            if (!alive) {
                co_return;
            }
            QCoro::Task<void> draining = drainPendingResync();
            co_await draining;
            if (!alive) {
                co_return;
            }
        }
    } catch (const std::exception& error) {
        if (!alive) {
            co_return;
        }
        anchorPending_ = false;
        const QString text = QString::fromUtf8(error.what());
        devLogAs<MessageNotifier>(QStringLiteral("Unexpected error loading messages: ") + text);
        if (olderPage) {
            olderPagingPaused_ = true;
        }
        update({.isLoading = false,
                .error = QStringLiteral("Failed to load messages: ") + text,
                .hasMore = refresh ? false : state_.hasMore});
    }
    if (!alive) {
        co_return;
    }
    // Clears the silent marker on whichever path led here and resends the error, so that a failure
    // recorded above stays visible.
    if (state_.isSilentRefreshing) {
        update({.isSilentRefreshing = false, .error = state_.error});
    }
    loadRunning_ = false;
    // The waiters are moved to a local list before they are released. A resumed waiter may
    // register again, and that must not change the list being walked; clear gives the moved-from
    // member a definite empty state.
    const std::vector<std::shared_ptr<OneShotGate>> waiting = std::move(loadWaiters_);
    loadWaiters_.clear();
    for (const std::shared_ptr<OneShotGate>& gate : waiting) {
        gate->finish(false);
    }
    // Page 1 has already drained its pending refresh above, so only the other pages do it here,
    // after their waiters were released.
    if (target != 1) {
        QCoro::Task<void> draining = drainPendingResync();
        co_await draining;
    }
}

// Merges a fetched page into the list. Judged by the page number in the reply, not by the one
// requested, an older page only extends the list, while page 1 also settles the read marker, sync
// status and unread anchor.
void MessageNotifier::settleOlderPage(const MessageListResponse& reply, bool refresh) {
    const PageMeta& meta = reply.meta;
    const bool hasNext = meta.hasNextPage();
    devLogAs<MessageNotifier>(QStringLiteral("Loaded %1 messages (page %2/%3, hasNext=%4)")
                                  .arg(reply.messages.size())
                                  .arg(meta.currentPage)
                                  .arg(meta.lastPage)
                                  .arg(hasNext ? QStringLiteral("true") : QStringLiteral("false")));
    Q_UNUSED(refresh);
    QList<ChatMessage> page = asMessages(reply.messages);
    sortMessagesChronologically(page);
    MessageList merged = mergeAndSortMessagesById(state_.messages, page);
    // currentPage is set one past the page received, so a reply for page 3 leaves 4 as the next
    // one.
    if (meta.currentPage != 1) {
        update({.messages = std::move(merged),
                .isLoading = false,
                .hasMore = hasNext,
                .currentPage = int(meta.currentPage) + 1});
        return;
    }
    // A reply that turns out to be the newest page settles like the newest-page refresh.
    const std::optional<int> seed = state_.seededUnreadCount;
    std::optional<LastSeen> marker;
    if (reply.lastSeen) {
        marker = reply.lastSeen->toEntity();
    }
    logUnreadAnchorDiag(marker, merged, "page1Settle");
    update({.messages = merged,
            .isLoading = false,
            .hasMore = hasNext,
            .currentPage = int(meta.currentPage) + 1,
            .lastSeen = marker,
            .deltaSyncFailed = false,
            .syncStatus = MessageSyncStatus::idle,
            .clearLastSeen = !marker,
            .clearSeededUnreadCount = true});
    scheduleUnreadAnchor(merged, marker, true, seed);
}

QCoro::Task<void> MessageNotifier::drainPendingResync() {
    if (!pendingResync_) {
        co_return;
    }
    // The silent flag is copied before it is reset, and both flags are reset before loading, so a
    // refresh requested during the new load is recorded instead of being wiped afterwards.
    const bool silent = pendingResyncSilent_;
    pendingResync_ = false;
    pendingResyncSilent_ = false;
    QCoro::Task<void> loading = loadMessages({}, true, silent);
    co_await loading;
}

// Merges the cached rows into the current list and publishes them. retireSeed ends the provisional
// unread count and schedules the anchor; settleLoading set to false lets a running drain show rows
// while the load still counts as unfinished.
QCoro::Task<void> MessageNotifier::repaintMessagesFromCache(bool retireSeed, bool settleLoading) {
    const LifetimeToken alive = guard_.token();
    const std::shared_ptr<MessageRepository> repository = deps_.repository;
    QCoro::Task<QList<ChatMessageModel>> reading =
        repository->getCachedMessages(deps_.currentUserId, cachePaintLimit, deps_.slug, {});
    const QList<ChatMessageModel> cached = co_await reading;
    if (!alive) {
        co_return;
    }
    MessageList merged = mergeAndSortMessagesById(state_.messages, asMessages(cached));
    const std::optional<LastSeen> derived = deriveLastSeenFromCache(merged);
    logUnreadAnchorDiag(derived, merged, "cacheRepaint");
    const std::optional<int> seed = state_.seededUnreadCount;
    // The cached rows stand in for page 1, so the next server page is 2, and hasMore stays true
    // because the cache cannot tell whether the server holds older rows.
    MessageStateChanges changes{.messages = merged,
                                .hasMore = true,
                                .currentPage = 2,
                                .lastSeen = derived,
                                .clearSeededUnreadCount = retireSeed};
    if (settleLoading) {
        changes.isLoading = false;
    }
    update(changes);
    if (retireSeed) {
        // A marker delivered by the running check takes precedence and is passed with true. One
        // derived from cached rows is passed with false, as it did not come from the server in
        // this round.
        if (checkLastSeen_) {
            scheduleUnreadAnchor(merged, checkLastSeen_, true, seed);
        } else {
            scheduleUnreadAnchor(merged, derived, false, seed);
        }
    }
}

// Extends the list backwards, from the cache when it has something older and otherwise from the
// server. The pause after a failed page holds back only calls that come from the scroll edge.
QCoro::Task<void> MessageNotifier::loadMoreMessages(bool fromScrollEdge) {
    if (state_.mode == ChatMode::jumped || !state_.hasMore || state_.isLoading ||
        (fromScrollEdge && olderPagingPaused_)) {
        co_return;
    }
    olderPagingPaused_ = false;
    const LifetimeToken alive = guard_.token();
    if (!state_.messages.isEmpty()) {
        const std::shared_ptr<MessageRepository> repository = deps_.repository;
        // The list is in chronological order, so its first row is the oldest and its time is the
        // upper limit for the cache read.
        QCoro::Task<QList<ChatMessageModel>> reading = repository->getCachedMessages(
            deps_.currentUserId, pageSize, deps_.slug, state_.messages.first().createdAt);
        const QList<ChatMessageModel> older = co_await reading;
        if (!alive) {
            co_return;
        }
        if (!older.isEmpty()) {
            const qsizetype before = state_.messages.size();
            MessageList merged = mergeAndSortMessagesById(state_.messages, asMessages(older));
            // Rows that merge into existing ids add nothing. Only real growth ends the call here;
            // otherwise it would report success without moving back, and the server step below
            // would never be reached.
            if (merged.size() > before) {
                const qsizetype added = merged.size() - before;
                update({.messages = std::move(merged)});
                devLogAs<MessageNotifier>(
                    QStringLiteral("Served %1 older messages from cache").arg(added));
                co_return;
            }
        }
    }
    // The page is worked out from the number of rows, because pages served from the cache do not
    // advance currentPage. The division rounds down: were pageSize 50, 120 rows would count as 2
    // pages and page 3 would be fetched. Fewer rows than one page give 0, which is taken as the
    // end of the history.
    const qsizetype loadedPages = state_.messages.size() / pageSize;
    if (loadedPages > 0) {
        QCoro::Task<void> loading = loadMessages(int(loadedPages) + 1);
        co_await loading;
    } else {
        update({.hasMore = false});
    }
}

// Puts the state back to the newest end with the given rows and drops all jump bookkeeping.
// Clearing isLoading matters as well, since a following loadMessages would otherwise only queue
// itself.
void MessageNotifier::resetToEmptyTail(MessageList messages) {
    newWhileJumpedIds_.clear();
    tailShifts_ = 0;
    update({.messages = std::move(messages),
            .isLoading = false,
            .hasMore = true,
            .currentPage = 1,
            .mode = ChatMode::tail,
            .windowNewestPage = 0,
            .windowOldestPage = 0,
            .canPageNewer = false,
            .canPageOlder = false,
            .newWhileJumpedCount = 0,
            .anchoredAtUnread = false,
            .clearAnchorMarker = true});
}

QCoro::Task<void> MessageNotifier::reloadAfterCacheClear() {
    // An active timer would make requestMessageCheck defer the reload as if a check were still
    // pending, so it is cancelled first.
    time().cancel(checkFallbackTimer_);
    // Only the rows that withCarriedOptimistic picks from the old list survive; the others have
    // lost their cached copy and come back through the reload.
    resetToEmptyTail(withCarriedOptimistic({}, state_.messages));
    QCoro::Task<void> loading = loadMessages({}, true);
    co_await loading;
}

// Keeps the newest keptAfterLeave rows, which sit at the end of the chronological list. hasMore is
// set again so that the removed rows can be paged back in.
void MessageNotifier::trimToRecent() {
    if (state_.messages.size() <= keptAfterLeave) {
        return;
    }
    update({.messages = state_.messages.mid(state_.messages.size() - keptAfterLeave),
            .hasMore = true,
            .currentPage = 1});
}

// Pages backwards until the message is in the list, and returns false when history ends, an error
// appears, a step makes no progress or the notifier goes away. The limit of 60 passes bounds the
// search for an id that does not exist.
QCoro::Task<bool> MessageNotifier::ensureMessageLoaded(QString messageId) {
    if (state_.containsMessage(messageId)) {
        co_return true;
    }
    const LifetimeToken alive = guard_.token();
    constexpr int pageBudget = 60;
    for (int pass = 0; pass < pageBudget; ++pass) {
        // loadMoreMessages returns at once while a load is running, which would look like a step
        // without progress. Polling every 50 ms waits that load out, and it may bring the message
        // itself.
        while (state_.isLoading) {
            try {
                QCoro::Task<void> pausing = delay(time(), 50, timerContext_.get());
                co_await pausing;
            } catch (const ContextDestroyedError&) {
                co_return false;
            }
            if (!alive) {
                co_return false;
            }
        }
        if (state_.containsMessage(messageId)) {
            co_return true;
        }
        if (!state_.hasMore) {
            co_return false;
        }
        const int pageBefore = state_.currentPage;
        const qsizetype countBefore = state_.messages.size();
        QCoro::Task<void> paging = loadMoreMessages();
        co_await paging;
        if (!alive) {
            co_return false;
        }
        if (state_.containsMessage(messageId)) {
            co_return true;
        }
        // Page and row count are compared together because a step served from the cache raises
        // only the count. With both unchanged, as in jumped mode, another pass would do the same
        // again.
        if (state_.error ||
            (state_.currentPage == pageBefore && state_.messages.size() == countBefore)) {
            co_return false;
        }
    }
    devLogAs<MessageNotifier>(
        QStringLiteral("ensureMessageLoaded: page budget exhausted hunting ") + messageId);
    co_return false;
}

// Asks the download service for the time limit of a catch-up. Without a downloader the result is
// empty, and the drain then skips its download step for the whole pass.
QCoro::Task<std::optional<QDateTime>>
MessageNotifier::autoDownloadCatchUpFloor(MessageCursor cursor) {
    if (!deps_.autoDownloader) {
        devLogAs<MessageNotifier>(
            QStringLiteral("auto-download skipped — no downloader on this notifier (") +
            deps_.slug + QStringLiteral(")"));
        co_return std::nullopt;
    }
    // The local pointer keeps the service alive during the wait, even if the notifier and its
    // deps_ are destroyed meanwhile.
    const std::shared_ptr<AttachmentAutoDownloadService> service = deps_.autoDownloader;
    QCoro::Task<std::optional<QDateTime>> reading = service->catchUpFloor(cursor, deps_.slug);
    const std::optional<QDateTime> floor = co_await reading;
    co_return floor;
}

// Starts downloads for the eligible attachments without waiting for them. The policy callback is
// asked at each dispatch, so a changed setting takes effect on the next page; an unset callback
// counts as not allowed.
void MessageNotifier::autoDownload(const QList<ChatMessage>& messages) {
    if (!deps_.autoDownloader) {
        return;
    }
    const QList<Attachment> eligible = AttachmentAutoDownloadService::eligibleAttachments(messages);
    if (eligible.isEmpty()) {
        return;
    }
    if (deps_.autoDownloadAllowed && deps_.autoDownloadAllowed()) {
        devLogAs<MessageNotifier>(QStringLiteral("auto-download dispatching %1 attachment(s) in %2")
                                      .arg(eligible.size())
                                      .arg(deps_.slug));
        startTask(deps_.autoDownloader->downloadEligible(eligible));
    } else {
        devLogAs<MessageNotifier>(
            QStringLiteral("auto-download blocked by conversation policy — %1 attachment(s) in %2")
                .arg(eligible.size())
                .arg(deps_.slug));
    }
}

// Runs the current rows through the repository again so that they reflect the refreshed directory,
// and publishes them only if the list is still the one that was sent.
QCoro::Task<void> MessageNotifier::rehydrateAfterDirectoryRefresh() {
    if (state_.messages.isEmpty()) {
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    const MessageList before = state_.messages;
    const std::shared_ptr<MessageRepository> repository = deps_.repository;
    QCoro::Task<QList<ChatMessage>> hydrating =
        repository->hydrateMessages(before.toList(), deps_.slug);
    QList<ChatMessage> hydrated = co_await hydrating;
    if (!alive) {
        co_return;
    }
    // A list that changed meanwhile is newer than this answer.
    if (state_.messages.constData() != before.constData() ||
        state_.messages.size() != before.size()) {
        co_return;
    }
    update({.messages = std::move(hydrated), .error = state_.error});
}
