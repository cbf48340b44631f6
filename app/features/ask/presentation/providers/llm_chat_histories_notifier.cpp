/*
 * Keeps the list of AI chat sessions for one provider key, showing cached rows first and then
 * asking the server whether they still hold. Loading runs from cache to check to either a full
 * first page or settling on the cache; further pages are appended on demand. Deletes change the
 * list at once and put it back on failure. Since the work is spread over coroutines, each
 * continuation tests that the notifier still lives, and loads also compare a generation number
 * that clearing raises, so rows fetched before a clear are not shown after it.
 */
#include "features/ask/presentation/providers/llm_chat_histories_notifier.h"

#include "core/logging/dev_log.h"
#include "core/types/json_fields.h"
#include "features/ask/domain/repositories/llm_repository.h"
#include "utils/common/apply_change.h"

namespace ask {

// Fields left out of the changes keep their value. For the two errors, passing an empty optional
// is a change too: it clears the text, while leaving the field out keeps it.
LlmChatHistoriesState
LlmChatHistoriesState::copyWith(const LlmChatHistoriesStateChanges& changes) const {
    LlmChatHistoriesState next = *this;
    applyChange(next.sessions, changes.sessions);
    applyChange(next.isLoading, changes.isLoading);
    applyChange(next.isLoadingMore, changes.isLoadingMore);
    applyChange(next.error, changes.error);
    applyChange(next.loadMoreError, changes.loadMoreError);
    applyChange(next.currentPage, changes.currentPage);
    applyChange(next.lastPage, changes.lastPage);
    return next;
}

LlmChatHistoriesNotifier::LlmChatHistoriesNotifier(std::shared_ptr<LlmRepository> repository,
                                                   QString providerKey)
    : repository_(std::move(repository)), providerKey_(std::move(providerKey)) {
}

LlmChatHistoriesNotifier::~LlmChatHistoriesNotifier() {
    dispose();
}

// Stops publishing for good: update() returns early from now on and the listener is released.
// Requests under way are not cancelled; their continuations see disposed_ and end.
void LlmChatHistoriesNotifier::dispose() {
    disposed_ = true;
    stateListener_ = nullptr;
}

// The single path by which the state changes. The new state is stored before the listener runs, so
// a listener that reads back from the notifier sees the same value it was handed.
void LlmChatHistoriesNotifier::update(const LlmChatHistoriesStateChanges& changes) {
    if (disposed_) {
        return;
    }
    state_ = state_.copyWith(changes);
    if (stateListener_) {
        stateListener_(state_);
    }
}

// True while the notifier lives, is not disposed and no clear has happened since the generation
// was taken. As a member it may be called only after the caller has tested the token itself.
bool LlmChatHistoriesNotifier::current(const LifetimeToken& alive, int generation) const {
    return alive && !disposed_ && generation == loadGeneration_;
}

QCoro::Task<void> LlmChatHistoriesNotifier::loadSessions() {
    if (state_.isLoading) {
        co_return;
    }
    update({.isLoading = true,
            .error = std::optional<QString>(),
            .loadMoreError = std::optional<QString>()});
    // Both are taken before the first suspension. The generation tells whether a clear came in
    // between, and the token is a local that can still be asked when the notifier is gone.
    const int generation = loadGeneration_;
    const LifetimeToken alive = guard_.token();
    QCoro::Task<QList<ChatHistorySessionModel>> reading =
        repository_->getCachedSessions(providerKey_);
    const QList<ChatHistorySessionModel> cached = co_await reading;
    // The order matters: disposed_ is a member and may be read only once the token has shown that
    // the object still exists.
    if (!alive || disposed_) {
        co_return;
    }
    if (generation != loadGeneration_) {
        update({.isLoading = false});
        co_return;
    }
    // Cached rows are painted only into an empty list, so they never replace rows already shown.
    // The loading flag drops here although the server check goes on behind the list.
    if (!cached.isEmpty() && state_.sessions.isEmpty()) {
        update({.sessions = cached, .isLoading = false});
        devLogAs<LlmChatHistoriesNotifier>(QStringLiteral("Painted %1 cached sessions for %2")
                                               .arg(cached.size())
                                               .arg(providerKey_));
    }
    QCoro::Task<void> catchUp = requestSessionsCheck(generation);
    co_await catchUp;
}

// Decides how far the cache can be relied on. No cursor means a full load, a failed check leaves
// the list as it is, a reset empties the cache and loads in full, no changes settles on the cache,
// and changes load in full.
QCoro::Task<void> LlmChatHistoriesNotifier::requestSessionsCheck(int generation) {
    const LifetimeToken alive = guard_.token();
    QCoro::Task<std::optional<LlmSessionCursor>> reading =
        repository_->getCachedSessionCursor(providerKey_);
    const std::optional<LlmSessionCursor> cursor = co_await reading;
    if (!alive || disposed_) {
        co_return;
    }
    if (generation != loadGeneration_) {
        update({.isLoading = false});
        co_return;
    }
    if (!cursor) {
        QCoro::Task<void> loading = fullLoadSessions(generation);
        co_await loading;
        co_return;
    }
    const std::optional<QDateTime> since = json_fields::parseIsoDateTime(cursor->updatedAt);
    QCoro::Task<Result<LlmCheckResult>> checking = repository_->checkSessions(providerKey_, since);
    const Result<LlmCheckResult> check = co_await checking;
    if (!alive || disposed_) {
        co_return;
    }
    // data() gives null for a failed check. That failure sets no error: loading just ends and the
    // rows on screen stay.
    const LlmCheckResult* result = check.data();
    if (generation != loadGeneration_ || !result) {
        update({.isLoading = false});
        co_return;
    }
    if (result->reset) {
        // Awaited before loading, because the full load writes its page to the cache and a purge
        // still running could wipe those new rows.
        QCoro::Task<void> purging = repository_->purgeCachedSessionsByProvider(providerKey_);
        co_await purging;
        if (!alive || !current(alive, generation)) {
            if (alive && !disposed_) {
                update({.isLoading = false});
            }
            co_return;
        }
        QCoro::Task<void> loading = fullLoadSessions(generation);
        co_await loading;
        co_return;
    }
    if (!result->hasChangesSince(since)) {
        QCoro::Task<void> settling = settleSessionsFromCache(generation);
        co_await settling;
        co_return;
    }
    QCoro::Task<void> loading = fullLoadSessions(generation);
    co_await loading;
}

// Fewer rows than pageSize must fit on one page, so the list is complete and needs no further
// request. Setting page 1 of 1 makes loadMoreSessions stop, as 1 >= 1.
QCoro::Task<void> LlmChatHistoriesNotifier::settleSessionsFromCache(int generation) {
    if (state_.sessions.size() >= pageSize) {
        // A full page may hide more: the server's first page decides.
        QCoro::Task<void> loading = fullLoadSessions(generation);
        co_await loading;
        co_return;
    }
    update({.isLoading = false, .currentPage = 1, .lastPage = 1});
}

// Fetches page 1 and replaces the whole list with it. Pages appended earlier are dropped and the
// page counters start again from the server's answer, so later pages have to be loaded anew.
QCoro::Task<void> LlmChatHistoriesNotifier::fullLoadSessions(int generation) {
    const LifetimeToken alive = guard_.token();
    QCoro::Task<Result<ChatHistoryPage>> fetching = repository_->getChatHistories(1, providerKey_);
    const Result<ChatHistoryPage> result = co_await fetching;
    if (!alive || disposed_) {
        co_return;
    }
    if (generation != loadGeneration_) {
        devLogAs<LlmChatHistoriesNotifier>(
            QStringLiteral("loadSessions: discarded result for %1 (cleared mid-load)")
                .arg(providerKey_));
        update({.isLoading = false});
        co_return;
    }
    if (const auto* page = result.success()) {
        const ChatHistoryPage& loaded = page->data;
        devLogAs<LlmChatHistoriesNotifier>(QStringLiteral("Loaded page 1 (%1/%2 pages) for %3")
                                               .arg(loaded.items.size())
                                               .arg(loaded.meta.lastPage)
                                               .arg(providerKey_));
        update({.sessions = loaded.items,
                .isLoading = false,
                .currentPage = int(loaded.meta.currentPage),
                .lastPage = int(loaded.meta.lastPage)});
        // Not awaited: the rows are already published and the list need not wait for the disk. A
        // QCoro task starts at once and runs on after its Task object is gone.
        QCoro::Task<void> caching =
            repository_->reconcileCachedSessions(providerKey_, loaded.items);
        Q_UNUSED(caching);
        co_return;
    }
    const QString message = result.error().value_or(QString());
    devLogAs<LlmChatHistoriesNotifier>(
        QStringLiteral("Failed to load chat histories for %1: %2").arg(providerKey_, message));
    LlmChatHistoriesStateChanges failed{.isLoading = false};
    // The error is published only when there is nothing to show. With rows on screen a failed
    // refresh is just logged and the list stays usable.
    if (state_.sessions.isEmpty()) {
        failed.error = std::optional<QString>(message);
    }
    update(failed);
}

QCoro::Task<void> LlmChatHistoriesNotifier::loadMoreSessions() {
    // A page error blocks further loading until retryLoadMore, so repeated calls do not keep
    // sending a failing request. With page 2 of 3, page 3 is fetched; with 3 of 3, or 0 of 0 after
    // a clear, nothing is.
    if (state_.isLoading || state_.isLoadingMore || state_.currentPage >= state_.lastPage ||
        state_.loadMoreError) {
        co_return;
    }
    update({.isLoadingMore = true, .loadMoreError = std::optional<QString>()});
    const int generation = loadGeneration_;
    const int pageNumber = state_.currentPage + 1;
    const LifetimeToken alive = guard_.token();
    QCoro::Task<Result<ChatHistoryPage>> fetching =
        repository_->getChatHistories(pageNumber, providerKey_);
    const Result<ChatHistoryPage> result = co_await fetching;
    if (!alive || disposed_) {
        co_return;
    }
    if (generation != loadGeneration_) {
        devLogAs<LlmChatHistoriesNotifier>(
            QStringLiteral("loadMoreSessions: discarded result for %1 (cleared mid-load)")
                .arg(providerKey_));
        update({.isLoadingMore = false});
        co_return;
    }
    if (const auto* page = result.success()) {
        const ChatHistoryPage& loaded = page->data;
        devLogAs<LlmChatHistoriesNotifier>(QStringLiteral("Loaded page %1/%2 (+%3) for %4")
                                               .arg(loaded.meta.currentPage)
                                               .arg(loaded.meta.lastPage)
                                               .arg(loaded.items.size())
                                               .arg(providerKey_));
        // The list is read again after the wait, not saved before it, so sessions that the socket
        // or a delete changed meanwhile are kept as they now stand.
        QList<ChatHistorySessionModel> sessions = state_.sessions;
        sessions.append(loaded.items);
        update({.sessions = std::move(sessions),
                .isLoadingMore = false,
                .currentPage = int(loaded.meta.currentPage),
                .lastPage = int(loaded.meta.lastPage)});
        QCoro::Task<void> caching = repository_->cacheSessions(providerKey_, loaded.items);
        Q_UNUSED(caching);
        co_return;
    }
    const QString message = result.error().value_or(QString());
    devLogAs<LlmChatHistoriesNotifier>(QStringLiteral("Failed to load page %1 for %2: %3")
                                           .arg(pageNumber)
                                           .arg(providerKey_, message));
    // currentPage is left alone, so a retry asks for the same page: if page 3 fails, the state
    // stays at 2 and the next request is again 2 + 1.
    update({.isLoadingMore = false, .loadMoreError = std::optional<QString>(message)});
}

QCoro::Task<void> LlmChatHistoriesNotifier::retryLoadMore() {
    if (!state_.loadMoreError) {
        co_return;
    }
    // The error must go first, since loadMoreSessions returns at once while it is set.
    update({.loadMoreError = std::optional<QString>()});
    QCoro::Task<void> loading = loadMoreSessions();
    co_await loading;
}

// Calls that overlap share one delete request: the first starts it, later ones find the flight and
// wait for the same result.
QCoro::Task<Result<bool>> LlmChatHistoriesNotifier::clearAllSessions() {
    std::shared_ptr<SharedFlight<Result<bool>>> flight = clearInFlight_;
    if (flight) {
        devLogAs<LlmChatHistoriesNotifier>(
            QStringLiteral("clearAllSessions: deduped re-entrant call for ") + providerKey_);
    } else {
        flight = std::make_shared<SharedFlight<Result<bool>>>();
        // Stored before the run starts, because the task begins at once and resets this member
        // when it ends. Stored afterwards, a run that finished without suspending would leave a
        // completed flight here, and later clears would get its old result.
        clearInFlight_ = flight;
        QCoro::Task<void> running = runClearAllSessions(flight);
        Q_UNUSED(running);
    }
    QCoro::Task<Result<bool>> waiting = SharedFlight<Result<bool>>::wait(flight);
    co_return co_await waiting;
}

// Empties the list before the server answers and restores rows and page numbers if the delete
// fails. The flight is taken by value, so it lasts across the wait even if the notifier does not.
QCoro::Task<void>
LlmChatHistoriesNotifier::runClearAllSessions(std::shared_ptr<SharedFlight<Result<bool>>> flight) {
    ++loadGeneration_;
    const QList<ChatHistorySessionModel> before = state_.sessions;
    const int currentPage = state_.currentPage;
    const int lastPage = state_.lastPage;
    update({.sessions = QList<ChatHistorySessionModel>{},
            .isLoading = false,
            .isLoadingMore = false,
            .error = std::optional<QString>(),
            .loadMoreError = std::optional<QString>(),
            .currentPage = 0,
            .lastPage = 0});
    const LifetimeToken alive = guard_.token();
    QCoro::Task<Result<bool>> deleting = repository_->deleteSessionsByProvider(providerKey_);
    Result<bool> result = co_await deleting;
    if (alive && !disposed_) {
        // Raised a second time for loads begun while the delete was running. Say the clear moved 4
        // to 5 and a load started with 5: at 6 its rows are discarded, as they may predate the
        // delete.
        ++loadGeneration_;
        if (result.isSuccess()) {
            devLogAs<LlmChatHistoriesNotifier>(QStringLiteral("Cleared all sessions for ") +
                                               providerKey_);
        } else {
            const QString message = result.error().value_or(QString());
            devLogAs<LlmChatHistoriesNotifier>(
                QStringLiteral("Failed to clear sessions for %1: %2").arg(providerKey_, message));
            update({.sessions = before,
                    .error = std::optional<QString>(message),
                    .currentPage = currentPage,
                    .lastPage = lastPage});
        }
        if (clearInFlight_ == flight) {
            clearInFlight_.reset();
        }
    }
    // Outside the check above, so callers waiting on the flight get their result even when the
    // notifier is gone. It comes last because the result is moved away.
    flight->finish(std::move(result));
}

// Removes the row at once, then asks the repository; on failure the list saved beforehand is put
// back with the error. The id is taken by value because it is still needed after the wait, when a
// caller's string may be gone.
QCoro::Task<Result<bool>> LlmChatHistoriesNotifier::deleteSession(QString sessionId) {
    const QList<ChatHistorySessionModel> before = state_.sessions;
    QList<ChatHistorySessionModel> remaining = before;
    remaining.removeIf(
        [&sessionId](const ChatHistorySessionModel& s) { return s.id == sessionId; });
    update({.sessions = std::move(remaining)});
    const LifetimeToken alive = guard_.token();
    QCoro::Task<Result<bool>> deleting = repository_->deleteSession(sessionId);
    Result<bool> result = co_await deleting;
    if (!alive || disposed_) {
        // The caller still learns the outcome; only the log and the state change are skipped.
        co_return result;
    }
    if (result.isSuccess()) {
        devLogAs<LlmChatHistoriesNotifier>(
            QStringLiteral("Session %1 deleted for %2").arg(sessionId, providerKey_));
    } else {
        const QString message = result.error().value_or(QString());
        devLogAs<LlmChatHistoriesNotifier>(
            QStringLiteral("Failed to delete session %1: %2").arg(sessionId, message));
        update({.sessions = before, .error = std::optional<QString>(message)});
    }
    co_return result;
}

// Puts a new session at the front: [b, c] with a becomes [a, b, c]. If the id is already listed,
// the existing row stays unchanged and nothing is published.
void LlmChatHistoriesNotifier::addSessionFromSocket(const ChatHistorySessionModel& session) {
    for (const ChatHistorySessionModel& listed : state_.sessions) {
        if (listed.id == session.id) {
            devLogAs<LlmChatHistoriesNotifier>(
                QStringLiteral("Socket session %1 already listed — skipped").arg(session.id));
            return;
        }
    }
    QList<ChatHistorySessionModel> sessions{session};
    sessions.append(state_.sessions);
    update({.sessions = sessions});
}

void LlmChatHistoriesNotifier::removeSessionFromSocket(const QString& sessionId) {
    QList<ChatHistorySessionModel> sessions = state_.sessions;
    // removeIf returns the number of rows removed, so zero means an unknown id, for instance one
    // that deleteSession has already taken out. Then no state is published. Only the list in
    // memory changes here; the repository is not called.
    if (sessions.removeIf([&sessionId](const ChatHistorySessionModel& listed) {
            return listed.id == sessionId;
        }) == 0) {
        devLogAs<LlmChatHistoriesNotifier>(
            QStringLiteral("Socket delete of %1: not listed — skipped").arg(sessionId));
        return;
    }
    update({.sessions = sessions});
}

} // namespace ask
