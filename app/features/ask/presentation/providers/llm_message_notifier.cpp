/*
 * Opens a chat session and brings its messages up to date from the cache and the server. A load
 * paints the cached messages first and then looks for a cursor: without one it fetches the whole
 * session, with one it asks whether anything changed, pulls the changes page by page into the
 * cache and repaints from there. State changes go through replaceState, which stores the new state
 * and tells the listener. Before messages that were read are painted, the code checks that the
 * notifier still lives and still shows that session.
 */
#include "features/ask/presentation/providers/llm_message_notifier.h"

#include "core/logging/dev_log.h"
#include "core/types/json_fields.h"
#include "features/ai_api/data/datasources/llm_answer_stream.h"
#include "features/ask/domain/repositories/llm_repository.h"
#include "features/ask/presentation/providers/message_state.h"

#include <QHash>

#include <algorithm>

namespace ask {

LlmMessageNotifier::LlmMessageNotifier(std::shared_ptr<LlmRepository> repository, QString configId,
                                       TimeSource& time)
    : repository_(std::move(repository)), configId_(std::move(configId)), time_(time) {
}

LlmMessageNotifier::~LlmMessageNotifier() {
    dispose();
}

void LlmMessageNotifier::dispose() {
    // Makes the destructor's call harmless after an explicit dispose.
    if (disposed_) {
        return;
    }
    disposed_ = true;
    abortActiveStream();
    stateListener_ = nullptr;
}

void LlmMessageNotifier::update(const LlmMessageStateChanges& changes) {
    replaceState(state_.copyWith(changes));
}

void LlmMessageNotifier::replaceState(LlmMessageState next) {
    if (disposed_) {
        return;
    }
    // Stored before the listener runs, so a listener that reads state() sees the new value.
    state_ = std::move(next);
    if (stateListener_) {
        stateListener_(state_);
    }
}

// Callers test alive themselves before calling, because a member call on a destroyed notifier is
// undefined. A new chat has no session id and so matches no session.
bool LlmMessageNotifier::stillShows(const LifetimeToken& alive, const QString& sessionId) const {
    return alive && !disposed_ && state_.sessionId == sessionId;
}

// The prefix carries meaning: applyMeta recognises a question without a server id by its "user_".
// At 1700000000000 ms the id is "user_1700000000000".
QString LlmMessageNotifier::localId(const char* prefix) const {
    return QLatin1String(prefix) + QString::number(time_.now().toMSecsSinceEpoch());
}

void LlmMessageNotifier::clearError() {
    update({});
}

void LlmMessageNotifier::startNewChat() {
    devLogAs<LlmMessageNotifier>(QStringLiteral("Starting new LLM chat"));
    // Ended before the state is emptied, so a late chunk of the old answer cannot write into the
    // new chat.
    abortActiveStream();
    replaceState(LlmMessageState{});
}

// ---- opening a session ------------------------------------------------------

MessageList LlmMessageNotifier::mergeById(const MessageList& shown,
                                          const QList<ChatMessage>& incoming) {
    // Maps each id to its place, so an incoming message replaces the shown one with the same id
    // and an unknown one is appended. Shown a, b with incoming b, c gives a, the new b, c. Shown
    // messages that are absent from the incoming list stay.
    QList<MessageList::Item> items = shown.items();
    QHash<QString, qsizetype> at;
    at.reserve(items.size() + incoming.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        at.insert(items[i]->id, i);
    }
    for (const ChatMessage& message : incoming) {
        auto item = std::make_shared<const ChatMessage>(message);
        const auto found = at.constFind(message.id);
        if (found != at.cend()) {
            items[*found] = std::move(item);
        } else {
            // Recorded at once, so a second incoming message with the same id replaces this one
            // instead of being added twice.
            at.insert(message.id, items.size());
            items.append(std::move(item));
        }
    }
    // Stable, so messages that compare as equal keep the order they had before the sort.
    std::stable_sort(items.begin(), items.end(),
                     [](const MessageList::Item& a, const MessageList::Item& b) {
                         return compareMessagesChronologically(*a, *b);
                     });
    return MessageList(std::move(items));
}

QCoro::Task<void> LlmMessageNotifier::loadSession(QString sessionId, std::optional<QString> title) {
    // Opening the session that is already loading does nothing; once loading has ended, opening it
    // again starts over.
    if (state_.isLoading && state_.sessionId == sessionId) {
        co_return;
    }
    devLogAs<LlmMessageNotifier>(QStringLiteral("Loading LLM session: ") + sessionId);
    abortActiveStream();
    LlmMessageState loading;
    loading.isLoading = true;
    loading.sessionId = sessionId;
    loading.sessionTitle = title;
    loading.hasLoadedOnce = false;
    // Replaces the state whole, so no messages of the previous session remain under the new
    // session id.
    replaceState(std::move(loading));

    const LifetimeToken alive = guard_.token();
    QCoro::Task<QList<ChatMessage>> reading = repository_->getCachedMessages(sessionId);
    const QList<ChatMessage> cached = co_await reading;
    if (!alive || !stillShows(alive, sessionId)) {
        co_return;
    }
    // An empty cache leaves isLoading set: the check that follows ends it, so the user does not
    // see an empty chat in between.
    if (!cached.isEmpty()) {
        update({.messages = mergeById(MessageList(), cached),
                .isLoading = false,
                .hasLoadedOnce = true});
        devLogAs<LlmMessageNotifier>(QStringLiteral("Painted %1 cached messages for session %2")
                                         .arg(cached.size())
                                         .arg(sessionId));
    }
    QCoro::Task<void> catchUp = requestMessagesCheck(sessionId);
    co_await catchUp;
}

// Used when the check or a sync page fails: loading ends and the messages painted from the cache
// stay.
void LlmMessageNotifier::settleLoading() {
    update({.isLoading = false, .hasLoadedOnce = true});
}

QCoro::Task<void> LlmMessageNotifier::requestMessagesCheck(QString sessionId) {
    const LifetimeToken alive = guard_.token();
    // Held by the coroutine itself: the purge that follows a page's write runs before the next
    // liveness test, when the notifier and its repository_ may already be gone.
    const std::shared_ptr<LlmRepository> repository = repository_;
    QCoro::Task<std::optional<LlmMessageCursor>> reading =
        repository_->getCachedMessageCursor(sessionId);
    const std::optional<LlmMessageCursor> cursor = co_await reading;
    if (!alive || disposed_) {
        co_return;
    }
    if (!cursor) {
        QCoro::Task<void> loading = loadSessionFromNetwork(sessionId);
        co_await loading;
        co_return;
    }
    if (state_.sessionId != sessionId) {
        co_return;
    }
    const std::optional<QDateTime> since = json_fields::parseIsoDateTime(cursor->createdAt);
    QCoro::Task<Result<LlmCheckResult>> checking = repository_->checkMessages(sessionId, since);
    const Result<LlmCheckResult> check = co_await checking;
    if (!alive || !stillShows(alive, sessionId)) {
        co_return;
    }
    const LlmCheckResult* result = check.data();
    if (!result) {
        settleLoading();
        co_return;
    }
    if (result->reset) {
        QCoro::Task<void> reload = purgeAndLoad(sessionId);
        co_await reload;
        co_return;
    }
    // Nothing changed, but the repaint is still needed: it is what ends the loading state on this
    // path.
    if (!result->hasChangesSince(since)) {
        QCoro::Task<void> repaint = repaintMessagesFromCache(sessionId);
        co_await repaint;
        co_return;
    }

    // The sync takes the cursor as text, while the check above took the parsed time. Each page
    // then moves the text on to its own next cursor.
    QString sinceText = cursor->createdAt;
    while (true) {
        QCoro::Task<Result<LlmMessageSyncResult>> syncing =
            repository_->syncMessages(sinceText, sessionId);
        const Result<LlmMessageSyncResult> reply = co_await syncing;
        if (!alive || !stillShows(alive, sessionId)) {
            co_return;
        }
        const LlmMessageSyncResult* page = reply.success() ? &reply.success()->data : nullptr;
        if (!page) {
            settleLoading();
            co_return;
        }
        // A reset can also come on a later page, after earlier ones were written; the purge starts
        // the session's cache afresh.
        if (page->reset) {
            QCoro::Task<void> reload = purgeAndLoad(sessionId);
            co_await reload;
            co_return;
        }
        // Written before the purge, so an id that a page both carries and deletes ends up deleted.
        // The session test waits until both steps are through, so a received page is stored whole
        // even if the user has moved on.
        QCoro::Task<void> writing =
            repository_->upsertMessages(time_.now(), page->messages, sessionId);
        co_await writing;
        QCoro::Task<void> purging = repository->purgeMessagesByIds(page->deletedIds);
        co_await purging;
        if (!alive || !stillShows(alive, sessionId)) {
            co_return;
        }
        // The final repaint merges and takes nothing away, so deleted messages must leave the
        // shown list here.
        if (!page->deletedIds.isEmpty()) {
            MessageList kept = state_.messages;
            const QStringList& gone = page->deletedIds;
            kept.removeIf([&gone](const ChatMessage& m) { return gone.contains(m.id); });
            update({.messages = std::move(kept)});
        }
        // The normal end. The two tests below stop a chain that cannot go on; the pages synced
        // until then are repainted all the same.
        if (!page->hasNext) {
            break;
        }
        if (!page->nextSince || page->nextSince->isEmpty()) {
            devLogAs<LlmMessageNotifier>(
                QStringLiteral("message delta: has_next without a next cursor — stopping"));
            break;
        }
        if (*page->nextSince == sinceText) {
            // A faulty server would otherwise be asked for the same page for ever.
            devLogAs<LlmMessageNotifier>(
                QStringLiteral("message delta: cursor did not advance — stopping"));
            break;
        }
        sinceText = *page->nextSince;
    }
    QCoro::Task<void> repaint = repaintMessagesFromCache(sessionId);
    co_await repaint;
}

QCoro::Task<void> LlmMessageNotifier::purgeAndLoad(QString sessionId) {
    const LifetimeToken alive = guard_.token();
    // Awaited before the fetch, so that the purge cannot wipe what the fetch later writes to the
    // cache.
    QCoro::Task<void> purging = repository_->purgeCachedSessionMessages(sessionId);
    co_await purging;
    if (!alive || !stillShows(alive, sessionId)) {
        co_return;
    }
    QCoro::Task<void> loading = loadSessionFromNetwork(sessionId);
    co_await loading;
}

QCoro::Task<void> LlmMessageNotifier::repaintMessagesFromCache(QString sessionId) {
    const LifetimeToken alive = guard_.token();
    QCoro::Task<QList<ChatMessage>> reading = repository_->getCachedMessages(sessionId);
    const QList<ChatMessage> cached = co_await reading;
    if (!alive || !stillShows(alive, sessionId)) {
        co_return;
    }
    // Merged into the shown list rather than put in its place, so a question still under its local
    // id, which the cache skips, stays on screen.
    update({.messages = mergeById(state_.messages, cached),
            .isLoading = false,
            .hasLoadedOnce = true});
}

QCoro::Task<void> LlmMessageNotifier::loadSessionFromNetwork(QString sessionId) {
    if (state_.sessionId != sessionId) {
        LlmMessageState loading;
        loading.isLoading = true;
        loading.sessionId = sessionId;
        loading.hasLoadedOnce = false;
        replaceState(std::move(loading));
    }
    const LifetimeToken alive = guard_.token();
    QCoro::Task<Result<QList<ChatMessage>>> fetching = repository_->getChatHistoryDetail(sessionId);
    const Result<QList<ChatMessage>> result = co_await fetching;
    if (!alive || !stillShows(alive, sessionId)) {
        co_return;
    }
    if (const auto* loaded = result.success()) {
        qsizetype attachments = 0;
        for (const ChatMessage& message : loaded->data) {
            attachments += message.attachments.size();
        }
        devLogAs<LlmMessageNotifier>(
            QStringLiteral("Loaded %1 messages for session %2 (history attachments total=%3)")
                .arg(loaded->data.size())
                .arg(sessionId)
                .arg(attachments));
        // Merged as well, so a message that was added while the request ran is not lost.
        update({.messages = mergeById(state_.messages, loaded->data),
                .isLoading = false,
                .hasLoadedOnce = true});
        // Not awaited: the cache catches up on its own.
        QCoro::Task<void> caching = repository_->cacheMessages(loaded->data, sessionId);
        Q_UNUSED(caching);
        co_return;
    }
    const QString message = result.error().value_or(QString());
    devLogAs<LlmMessageNotifier>(QStringLiteral("Failed to load session messages: ") + message);
    LlmMessageStateChanges failed{.isLoading = false, .hasLoadedOnce = true};
    // The error goes into the state just when there is nothing to show; otherwise the painted
    // messages stay and the failure is logged.
    if (state_.messages.isEmpty()) {
        failed.error = message;
    }
    update(failed);
}

void LlmMessageNotifier::cacheCurrentMessages() {
    // A new chat has no session id yet, so there is nothing to store its messages under.
    if (!state_.sessionId || state_.sessionId->isEmpty()) {
        return;
    }
    // Not awaited; local ids are skipped by the cache.
    QCoro::Task<void> caching =
        repository_->cacheMessages(state_.messages.toList(), *state_.sessionId);
    Q_UNUSED(caching);
}

} // namespace ask
