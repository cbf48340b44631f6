/*
 * Moves the message list into and out of a window around a chosen message, and pages that window
 * in both directions. Pages are numbered from the newest, so page 1 is the tail and higher numbers
 * are older; windowNewestPage and windowOldestPage hold the edges of what is loaded. Opening at
 * the first unread message ends in jumpToMessage, which replaces the list and sets the jumped mode
 * that loadWindowPage requires. New messages at the tail shift rows between pages, so tailShifts_
 * decides when the newer edge must be found again by message id. exitJumpToTail leaves the window
 * and loads the tail afresh.
 */
#include "features/conversation/presentation/providers/message_notifier.h"

#include "core/logging/dev_log.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/providers/one_shot_gate.h"
#include "features/conversation/presentation/utils/message_merge.h"

#include <exception>

namespace {

// Upper limit for the wait in jumpToMessage. When it runs out the jump resumes anyway, and the
// isLoading test decides whether it may go on.
constexpr std::int64_t kJumpLoadWaitMs = 10000;

// Sorts oldest first, so the last index is the newest row. The edge tests in the jump and the
// repair rely on this order.
QList<ChatMessage> chronologicalPage(const MessageListResponse& page) {
    QList<ChatMessage> rows(page.messages.cbegin(), page.messages.cend());
    sortMessagesChronologically(rows);
    return rows;
}

// Returns -1 if the id is not among the rows, which callers must test before using the index.
qsizetype indexOfId(const QList<ChatMessage>& rows, const QString& id) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id == id) {
            return i;
        }
    }
    return -1;
}

} // namespace

// Acts once each time anchorPending_ is set. The flag is cleared before the task starts, so
// another call cannot start a second one.
void MessageNotifier::scheduleUnreadAnchor(const MessageList& messages,
                                           const std::optional<LastSeen>& marker, bool serverMarker,
                                           std::optional<int> seed) {
    if (!anchorPending_) {
        return;
    }
    anchorPending_ = false;
    startTask(openAtFirstUnreadIfOutOfReach(messages, marker, serverMarker, seed));
}

// Jumps to the last seen message when the loaded rows do not reach back to the unread boundary.
// The arguments are taken by value because the coroutine can outlive its caller's variables.
QCoro::Task<void> MessageNotifier::openAtFirstUnreadIfOutOfReach(MessageList messages,
                                                                 std::optional<LastSeen> marker,
                                                                 bool serverMarker,
                                                                 std::optional<int> seed) {
    if (marker && unreadBoundaryLoaded(messages, marker)) {
        co_return;
    }
    if (state_.mode == ChatMode::jumped) {
        co_return;
    }
    // A marker that did not come from the server can show that the boundary is already loaded, as
    // tested above, but it is not used as a jump target.
    if (!serverMarker) {
        marker.reset();
    }
    if (!marker) {
        // With no marker left, a server that was already asked has none to give, and a missing or
        // zero seed gives no sign of unread messages. With a seed of 5 and no server marker, page
        // 1 is fetched just to read its marker.
        if (serverMarker || !seed || *seed == 0) {
            co_return;
        }
        const LifetimeToken alive = guard_.token();
        QCoro::Task<Result<MessageListResponse>> fetching = fetchWindowPage(1, {});
        const Result<MessageListResponse> reply = co_await fetching;
        if (!alive) {
            co_return;
        }
        const auto* success = reply.success();
        if (!success || !success->data.lastSeen) {
            co_return;
        }
        const LastSeen found = success->data.lastSeen->toEntity();
        // Tests the live list rather than the messages argument, since rows may have been loaded
        // during the fetch.
        if (unreadBoundaryLoaded(state_.messages, found)) {
            co_return;
        }
        marker = found;
    }
    // The mode is read again because the user may have jumped elsewhere during the fetch, and that
    // jump takes precedence.
    if (state_.mode == ChatMode::tail) {
        QCoro::Task<void> jumping = jumpToMessage(marker->messageId, marker, seed);
        co_await jumping;
    }
}

// Callers give either a page number or a message id to centre on and leave the other empty; the
// slug and page size are filled in here.
QCoro::Task<Result<MessageListResponse>>
MessageNotifier::fetchWindowPage(std::optional<int> page, std::optional<QString> around) {
    const std::shared_ptr<MessageRepository> repository = deps_.repository;
    QCoro::Task<Result<MessageListResponse>> fetching =
        repository->getMessageWindowPage(deps_.slug, page, pageSize, around);
    Result<MessageListResponse> result = co_await fetching;
    co_return result;
}

// Loads the page holding the target and swaps it in as the whole list. With an anchorMarker the
// jump is an automatic opening at the unread boundary; without one it is a jump to a particular
// message. The list is left as it was if the fetch fails or the target is missing.
QCoro::Task<void> MessageNotifier::jumpToMessage(QString messageId,
                                                 std::optional<LastSeen> anchorMarker,
                                                 std::optional<int> seed) {
    const LifetimeToken alive = guard_.token();
    try {
        // A load already running would compete for the list, so the jump waits on a gate queued in
        // loadWaiters_. The timer finishes the same gate, and its lambda shares ownership, so the
        // gate exists for as long as either side may use it.
        if (loadRunning_) {
            auto gate = std::make_shared<OneShotGate>();
            loadWaiters_.push_back(gate);
            const TimeSource::TimerId limit = time().singleShot(
                kJumpLoadWaitMs, timerContext_.get(), [gate] { gate->finish(true); });
            OneShotGate::Awaiter waiting{gate};
            co_await waiting;
            if (!alive) {
                co_return;
            }
            time().cancel(limit);
        }
        // Loading may still be on after a timeout, or on again because another load started first.
        // The jump is then dropped without an error.
        if (state_.isLoading) {
            co_return;
        }
        // Both counters are relative to the window about to be fetched, so they start afresh
        // before the request; arrivals during it then still count.
        newWhileJumpedIds_.clear();
        tailShifts_ = 0;
        update({.isLoading = true});
        QCoro::Task<Result<MessageListResponse>> fetching = fetchWindowPage({}, messageId);
        const Result<MessageListResponse> reply = co_await fetching;
        if (!alive) {
            co_return;
        }
        if (const auto* failure = reply.failure()) {
            devLogAs<MessageNotifier>(
                QStringLiteral("Error jumping to message %1: %2").arg(messageId, failure->message));
            update({.isLoading = false, .error = failure->message});
            co_return;
        }
        const MessageListResponse& page = reply.success()->data;
        QList<ChatMessage> window = chronologicalPage(page);
        const qsizetype at = indexOfId(window, messageId);
        if (at < 0) {
            devLogAs<MessageNotifier>(
                QStringLiteral("Jump target %1 absent from returned page — aborting")
                    .arg(messageId));
            // A missing target is reported only for a jump without a marker. An automatic opening
            // just leaves the list where it is.
            MessageStateChanges changes{.isLoading = false};
            if (!anchorMarker) {
                changes.error = QStringLiteral("message_not_found");
            }
            update(changes);
            co_return;
        }
        const int p = int(page.meta.currentPage);
        int newest = p;
        // A target within the last three rows would have little or nothing newer below it, so the
        // next newer page is fetched too. In a 20-row page 5, indexes 17 to 19 bring in page 4,
        // and the window then spans pages 4 to 5. If that fetch fails, the window stays at page 5
        // alone.
        if (at >= window.size() - 3 && p > 1) {
            QCoro::Task<Result<MessageListResponse>> neighbouring = fetchWindowPage(p - 1, {});
            const Result<MessageListResponse> neighbour = co_await neighbouring;
            if (!alive) {
                co_return;
            }
            if (const auto* failure = neighbour.failure()) {
                devLogAs<MessageNotifier>(QStringLiteral("Jump neighbour page %1 failed: %2")
                                              .arg(p - 1)
                                              .arg(failure->message));
            } else {
                window =
                    mergeAndSortMessagesById(window, chronologicalPage(neighbour.success()->data));
                newest = int(neighbour.success()->data.meta.currentPage);
            }
        }
        devLogAs<MessageNotifier>(
            QStringLiteral("Jumped to %1 → page %2/%3 (%4 msgs, newest page %5)")
                .arg(messageId)
                .arg(p)
                .arg(page.meta.lastPage)
                .arg(window.size())
                .arg(newest));
        // State changes in one update, so the new rows never appear with the old mode or page
        // edges. The oldest edge stays at the target's own page, because the neighbour only
        // extends the newer side.
        MessageStateChanges changes{.messages = window,
                                    .isLoading = false,
                                    .mode = ChatMode::jumped,
                                    .windowNewestPage = newest,
                                    .windowOldestPage = p,
                                    .canPageNewer = newest > 1,
                                    .canPageOlder = page.meta.hasNextPage(),
                                    .newWhileJumpedCount = 0,
                                    .anchoredAtUnread = anchorMarker.has_value(),
                                    .anchorMarker = anchorMarker,
                                    .clearAnchorMarker = !anchorMarker};
        if (anchorMarker && seed) {
            changes.seededUnreadCount = seed;
        }
        update(changes);
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        devLogAs<MessageNotifier>(
            QStringLiteral("Unexpected error jumping to message %1: %2").arg(messageId, text));
        if (alive) {
            update({.isLoading = false, .error = QStringLiteral("Failed to jump: ") + text});
        }
    }
}

// Extends the window by one page at the newer or older end, and does nothing outside jumped mode,
// during a load or at the end of that direction.
QCoro::Task<void> MessageNotifier::loadWindowPage(bool newer) {
    if (state_.mode != ChatMode::jumped || state_.isLoading ||
        !(newer ? state_.canPageNewer : state_.canPageOlder)) {
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    try {
        // After a shift, page numbers no longer line up with the loaded rows. With page 5 as the
        // newest edge, one new message pushes the oldest row of page 4 onto page 5, so fetching
        // page 4 would skip it. Going older, the shift only causes overlap, which the merge by id
        // absorbs.
        if (newer && tailShifts_ >= 1) {
            QCoro::Task<bool> repairing = repairNewerWindowPage();
            const bool handled = co_await repairing;
            if (handled || !alive) {
                co_return;
            }
        }
        // A window spanning pages 4 to 6 asks for page 3 when going newer and page 7 when going
        // older.
        const int page = newer ? state_.windowNewestPage - 1 : state_.windowOldestPage + 1;
        if (page <= 0) {
            co_return;
        }
        const int shiftsBefore = tailShifts_;
        update({.isLoading = true});
        QCoro::Task<Result<MessageListResponse>> fetching = fetchWindowPage(page, {});
        const Result<MessageListResponse> reply = co_await fetching;
        if (!alive || state_.mode != ChatMode::jumped) {
            co_return;
        }
        // A message that arrived during the fetch makes this reply suspect in the same way, so the
        // repair is tried first. If it returns false, the reply already in hand is used after all.
        if (newer && reply.isSuccess() && tailShifts_ > shiftsBefore) {
            update({.isLoading = false});
            QCoro::Task<bool> repairing = repairNewerWindowPage();
            const bool handled = co_await repairing;
            if (handled || !alive) {
                co_return;
            }
            update({.isLoading = true});
        }
        if (const auto* failure = reply.failure()) {
            devLogAs<MessageNotifier>(QStringLiteral("Error paging jump window (page %1): %2")
                                          .arg(page)
                                          .arg(failure->message));
            update({.isLoading = false, .error = failure->message});
            co_return;
        }
        const MessageListResponse& fetched = reply.success()->data;
        // The edge is set from the page number in the reply, not from the one requested, and only
        // on the side being extended.
        const int n = int(fetched.meta.currentPage);
        MessageStateChanges changes{
            .messages = mergeAndSortMessagesById(state_.messages, chronologicalPage(fetched)),
            .isLoading = false};
        if (newer) {
            changes.windowNewestPage = n;
            changes.canPageNewer = n > 1;
        } else {
            changes.windowOldestPage = n;
            changes.canPageOlder = fetched.meta.hasNextPage();
        }
        update(changes);
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        devLogAs<MessageNotifier>(QStringLiteral("Unexpected error paging jump window: ") + text);
        if (alive) {
            update({.isLoading = false, .error = QStringLiteral("Failed to page window: ") + text});
        }
    }
}

// Finds the newer edge by message id instead of page number and loads what follows it. True means
// the caller must stop, which includes failed requests and a window that was left; false means no
// usable edge was found and the numbered page should be tried.
QCoro::Task<bool> MessageNotifier::repairNewerWindowPage() {
    // Searches from the newest row backwards and passes over optimistic messages, whose temporary
    // ids cannot be looked up on the server.
    const auto edge =
        std::find_if(state_.messages.crbegin(), state_.messages.crend(),
                     [](const ChatMessage& m) { return !isTemporaryMessageId(m.id); });
    if (edge == state_.messages.crend()) {
        co_return false;
    }
    const QString edgeId = edge->id;
    const LifetimeToken alive = guard_.token();
    try {
        // Remembers how many shifts this request accounts for, so that later ones are not written
        // off with them.
        const int shifts = tailShifts_;
        update({.isLoading = true});
        QCoro::Task<Result<MessageListResponse>> fetching = fetchWindowPage({}, edgeId);
        const Result<MessageListResponse> reply = co_await fetching;
        if (!alive || state_.mode != ChatMode::jumped) {
            co_return true;
        }
        if (const auto* failure = reply.failure()) {
            devLogAs<MessageNotifier>(QStringLiteral("Error re-anchoring jump window on %1: %2")
                                          .arg(edgeId, failure->message));
            update({.isLoading = false, .error = failure->message});
            co_return true;
        }
        QList<ChatMessage> rows = chronologicalPage(reply.success()->data);
        const qsizetype at = indexOfId(rows, edgeId);
        if (at < 0) {
            devLogAs<MessageNotifier>(
                QStringLiteral("Re-anchor row %1 absent from its page — numbered fallback")
                    .arg(edgeId));
            update({.isLoading = false});
            co_return false;
        }
        int c = int(reply.success()->data.meta.currentPage);
        std::optional<QString> neighbourError;
        // If the edge row is the newest on its page, that page adds nothing newer, so the next one
        // is needed. Otherwise the rows after it are already the continuation.
        if (at == rows.size() - 1 && c > 1) {
            QCoro::Task<Result<MessageListResponse>> neighbouring = fetchWindowPage(c - 1, {});
            const Result<MessageListResponse> neighbour = co_await neighbouring;
            if (!alive || state_.mode != ChatMode::jumped) {
                co_return true;
            }
            if (const auto* failure = neighbour.failure()) {
                devLogAs<MessageNotifier>(
                    QStringLiteral("Error paging jump window after re-anchor: ") +
                    failure->message);
                // The page around the edge is still merged; only the error is passed on, and the
                // newest page stays at c.
                neighbourError = failure->message;
            } else {
                rows.append(chronologicalPage(neighbour.success()->data));
                c = int(neighbour.success()->data.meta.currentPage);
            }
        }
        // Subtracts the shifts covered instead of clearing the counter. If it stood at 3 and one
        // more arrived during the fetch, 4 minus 3 leaves 1, and the next newer page is repaired
        // again. The floor of 0 covers a counter that was reset meanwhile.
        tailShifts_ = std::max(0, tailShifts_ - shifts);
        update({.messages = mergeAndSortMessagesById(state_.messages, rows),
                .isLoading = false,
                .error = neighbourError,
                .windowNewestPage = c,
                .canPageNewer = c > 1});
        co_return true;
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        devLogAs<MessageNotifier>(QStringLiteral("Unexpected error re-anchoring jump window: ") +
                                  text);
        if (alive) {
            update({.isLoading = false, .error = QStringLiteral("Failed to page window: ") + text});
        }
        co_return true;
    }
}

// Does nothing unless a window is open. The list is emptied before loading, so that rows from the
// window are not joined to the tail with a gap between them.
QCoro::Task<void> MessageNotifier::exitJumpToTail() {
    if (state_.mode != ChatMode::jumped) {
        co_return;
    }
    resetToEmptyTail({});
    QCoro::Task<void> loading = loadMessages({}, true);
    co_await loading;
}
