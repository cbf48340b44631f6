/*
 * Keeps the pinned messages of one conversation in step with the server. start paints the cached
 * list first, then either loads page 1 or asks whether anything changed since the stored cursor.
 * That check goes over the socket with an HTTP check as fallback, and both answers end in
 * applyCheck, which does nothing, syncs or loads. load, syncPage and loadMore each raise
 * loadGeneration_, so an answer overtaken by a newer request is dropped. Tokens of guard_ stop
 * coroutines and callbacks that outlive a release.
 */
#include "features/conversation/presentation/providers/pinned_messages_notifier.h"

#include "core/logging/dev_log.h"
#include "core/socket/families/socket_family_signals.h"
#include "core/socket/listen_socket_reconnect.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "core/socket/socket_payload.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/data/models/message_list_response.h"
#include "features/conversation/domain/entities/pinned_messages_page.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include "framework/state/provider_container.h"

#include <algorithm>

namespace {

QList<ChatMessage> pinnedEntities(const QList<ChatMessageModel>& models) {
    return QList<ChatMessage>(models.cbegin(), models.cend());
}

} // namespace

PinnedMessagesNotifier::~PinnedMessagesNotifier() {
    release();
}

// Runs at the start of build, on disposal and on destruction, so it must stand being repeated. The
// guard is renewed first, which ends the tokens held by waiting coroutines and callbacks before
// the things they use are let go.
void PinnedMessagesNotifier::release() {
    guard_.renew();
    cancelFallback();
    reconnects_.reset();
    // The conversation's message list owns the channel; only our handlers go.
    channel_.dispose(false);
    channel_ = {};
}

PinnedMessagesState PinnedMessagesNotifier::build(Ref& ref) {
    release();
    repository_ = ref.watch(messageRepositoryProvider);
    socket_ = ref.watch(reverbServiceProvider);
    userId_.reset();
    if (const std::optional<User>& user = ref.watch(sessionProvider).state().user) {
        userId_ = user->id;
    }
    time_ = &ref.timeSource();
    // A coroutine of the previous build may hold a generation that comes up again after this
    // restart. The renewed guard is what stops it, so code after a wait checks the token as well
    // as the generation.
    loadGeneration_ = 0;
    removedSinceLoad_ = 0;
    ProviderContainer* container = &ref.container();
    onOwnPinChange_ = [container, slug = slug_](const QString& messageId, bool isPinned) {
        // Only a message list that already exists is told; none is created just to take a pin
        // change.
        if (container->exists(messageListProvider(slug))) {
            container->read(messageListProvider(slug))
                .notifier()
                .applyOwnPinChange(isPinned, messageId);
        }
    };
    ref.listen(pinnedMessagesSocketCheckResultProvider,
               [this](const std::optional<ConversationScopedCheckPost>& post) {
                   // The provider carries results for whichever conversation was checked, so those
                   // of other slugs are passed over.
                   if (!post || post->slug != slug_) {
                       return;
                   }
                   PinnedMessagesCheckResult result;
                   // An empty time stays unset, so that saveCursor skips it instead of storing an
                   // empty cursor.
                   if (!post->result.latestUpdatedAtRaw.isEmpty()) {
                       result.latestUpdatedAt = post->result.latestUpdatedAtRaw;
                   }
                   result.reset = post->result.reset;
                   result.needToSync = post->result.needToSync;
                   QCoro::Task<void> applying = applySocketCheckResult(result);
                   Q_UNUSED(applying);
               });
    ref.onDispose([this] { release(); });
    // Both run on by themselves once the initial state is in place.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = guard_.token()] {
            // If build runs again before this queued call, the token has ended and only the later
            // call binds the channel and starts.
            if (!alive) {
                return;
            }
            subscribeToChannel();
            QCoro::Task<void> starting = start();
            Q_UNUSED(starting);
        },
        Qt::QueuedConnection);
    return PinnedMessagesState{};
}

// Applies several changes as one new state. While the change runs, state() and isLoaded still
// answer from the old one.
void PinnedMessagesNotifier::update(const std::function<void(PinnedMessagesState&)>& change) {
    PinnedMessagesState next = state();
    change(next);
    setState(std::move(next));
}

void PinnedMessagesNotifier::cancelFallback() {
    // release calls this at the start of build, before time_ is assigned there, hence the check
    // for null.
    if (fallback_ != 0 && time_) {
        time_->cancel(fallback_);
    }
    fallback_ = 0;
}

void PinnedMessagesNotifier::subscribeToChannel() {
    if (!socket_) {
        return;
    }
    const LifetimeToken alive = guard_.token();
    ReverbHandlerMap handlers;
    // The payload is ignored because the whole first page is loaded again.
    const auto pinChanged = [this, alive](const QJsonValue&) {
        if (alive) {
            onPinChanged();
        }
    };
    handlers.emplace_back(QStringLiteral("MessagePinned"), pinChanged);
    handlers.emplace_back(QStringLiteral("MessageUnpinned"), pinChanged);
    handlers.emplace_back(QStringLiteral("MessageModified"), [this, alive](const QJsonValue& data) {
        if (alive) {
            QCoro::Task<void> refreshing = onMessageModified(data);
            Q_UNUSED(refreshing);
        }
    });
    handlers.emplace_back(QStringLiteral("MessageDeleted"), [this, alive](const QJsonValue& data) {
        if (alive) {
            onMessageDeleted(data);
        }
    });
    channel_ = socket_->bindOnly(SocketChannels::presenceChat(slug_), handlers);
    // Pin events sent while the connection was down did not arrive, so a reconnect loads the list
    // again.
    reconnects_.emplace(listenSocketReconnect(*socket_, [this, alive] {
        if (alive) {
            QCoro::Task<void> loading = load();
            Q_UNUSED(loading);
        }
    }));
}

// Chooses between a full load and a cheaper check. The check is used only when the cache holds
// enough rows and a cursor to compare with.
QCoro::Task<void> PinnedMessagesNotifier::start() {
    const LifetimeToken alive = guard_.token();
    QCoro::Task<std::optional<PinnedMessagesPage>> painting = paintFromCache();
    const std::optional<PinnedMessagesPage> cached = co_await painting;
    if (!alive) {
        co_return;
    }
    // The cache must hold a full first page, or every row if there are fewer. If perPage were 20,
    // a total of 45 would need 20 rows and a total of 3 would need 3.
    const qint64 trusted = std::min<qint64>(state().total, perPage);
    if (!cached || state().messages.size() < trusted) {
        QCoro::Task<void> next = load();
        // The rows are complete, but without a cursor there is no point in time to ask for changes
        // since.
        co_await next;
    } else if (!cached->cursor) {
        QCoro::Task<void> next = load();
        co_await next;
    } else {
        QCoro::Task<void> next = requestCheck(cached->cursor);
        co_await next;
    }
}

QCoro::Task<std::optional<PinnedMessagesPage>> PinnedMessagesNotifier::paintFromCache() {
    const LifetimeToken alive = guard_.token();
    // Read but not raised: painting the cache must not overtake a load, while a load started
    // during the read makes the cached rows obsolete.
    const int generation = loadGeneration_;
    // A copy of the pointer keeps the repository alive through the wait, even if release or a new
    // build comes in between. The other coroutines here do the same.
    std::shared_ptr<MessageRepository> repository = repository_;
    QCoro::Task<std::optional<PinnedMessagesPage>> reading =
        repository->getCachedPinnedMessages(userId_, slug_);
    const std::optional<PinnedMessagesPage> cached = co_await reading;
    if (!alive || generation != loadGeneration_) {
        // start takes this for an empty cache and loads, unless the token has ended.
        co_return std::nullopt;
    }
    if (cached) {
        update([&](PinnedMessagesState& s) {
            s.messages = pinnedEntities(cached->messages);
            // The page metadata is worked out from the cached total, so that loadMore has a
            // current page to count from.
            s.meta = cachedMeta(cached->total);
            s.total = cached->total;
            s.isLoading = false;
        });
    }
    co_return cached;
}

// A successful send only means the question is on its way. The answer comes through the listener
// set up in build, and the timer started below covers the case that it does not come.
QCoro::Task<void> PinnedMessagesNotifier::requestCheck(std::optional<QString> cursor) {
    cancelFallback();
    const LifetimeToken alive = guard_.token();
    std::shared_ptr<MessageRepository> repository = repository_;
    QCoro::Task<Result<bool>> sending = repository->sendPinnedListCheck(cursor, slug_, userId_);
    const Result<bool> sent = co_await sending;
    if (!alive) {
        co_return;
    }
    // Nothing was sent, so there is no reply to wait for and the HTTP check runs at once.
    if (sent.isFailure() || !sent.dataOr(false)) {
        QCoro::Task<void> next = httpCheck(cursor);
        co_await next;
        co_return;
    }
    fallback_ = time_->singleShot(checkReplyWaitMs, nullptr, [this, alive, cursor] {
        if (!alive) {
            return;
        }
        // The timer has fired, so its id is forgotten before httpCheck calls cancelFallback.
        fallback_ = 0;
        QCoro::Task<void> checking = httpCheck(cursor);
        Q_UNUSED(checking);
    });
}

QCoro::Task<void> PinnedMessagesNotifier::applySocketCheckResult(PinnedMessagesCheckResult result) {
    // The answer is here; the timer must not start a second check.
    cancelFallback();
    const LifetimeToken alive = guard_.token();
    std::shared_ptr<MessageRepository> repository = repository_;
    // The socket result does not carry the cursor the question was asked with, so the stored one
    // is read again.
    QCoro::Task<std::optional<QString>> reading = repository->getPinnedMessagesCursor(slug_);
    const std::optional<QString> cursor = co_await reading;
    if (!alive) {
        co_return;
    }
    QCoro::Task<void> next = applyCheck(result, cursor);
    co_await next;
}

QCoro::Task<void> PinnedMessagesNotifier::httpCheck(std::optional<QString> cursor) {
    cancelFallback();
    const LifetimeToken alive = guard_.token();
    std::shared_ptr<MessageRepository> repository = repository_;
    QCoro::Task<Result<PinnedMessagesCheckResult>> checking =
        repository->checkPinnedMessages(cursor, slug_);
    const Result<PinnedMessagesCheckResult> reply = co_await checking;
    if (!alive) {
        co_return;
    }
    if (const auto result = reply.data()) {
        QCoro::Task<void> next = applyCheck(*result, cursor);
        co_await next;
    } else {
        // Without an answer nothing tells whether the shown rows are current, so page 1 is loaded
        // outright.
        QCoro::Task<void> next = load();
        co_await next;
    }
}

// Common end of the socket and the HTTP check. The new cursor is only handed on here; load and
// syncPage save it once they have the matching rows.
QCoro::Task<void> PinnedMessagesNotifier::applyCheck(PinnedMessagesCheckResult result,
                                                     std::optional<QString> cursor) {
    if (!result.hasChangesSince(cursor)) {
        co_return;
    }
    // Changes can be synced only from a known point. With no cursor, or when the server asks for a
    // reset, the list is loaded from the start.
    if (!cursor || result.reset) {
        QCoro::Task<void> next = load(result.latestUpdatedAt);
        co_await next;
    } else {
        QCoro::Task<void> next = syncPage(result.latestUpdatedAt, cursor);
        co_await next;
    }
}

QCoro::Task<void> PinnedMessagesNotifier::syncPage(std::optional<QString> newCursor,
                                                   std::optional<QString> oldCursor) {
    const LifetimeToken alive = guard_.token();
    const int generation = ++loadGeneration_;
    std::shared_ptr<MessageRepository> repository = repository_;
    QCoro::Task<Result<std::optional<PinnedMessagesPage>>> syncing =
        repository->syncPinnedMessages(userId_, oldCursor, slug_);
    const Result<std::optional<PinnedMessagesPage>> reply = co_await syncing;
    if (!alive || generation != loadGeneration_) {
        co_return;
    }
    const std::optional<PinnedMessagesPage>* page = reply.data();
    // Two cases fall back to a load: the request failed, so there is no data, or it succeeded
    // without a page.
    if (!page || !*page) {
        QCoro::Task<void> next = load(newCursor);
        co_await next;
        co_return;
    }
    const PinnedMessagesPage& synced = **page;
    // The rows are fresh from the server, so earlier removals no longer shift its pages against
    // them.
    removedSinceLoad_ = 0;
    update([&](PinnedMessagesState& s) {
        s.messages = pinnedEntities(synced.messages);
        s.meta = cachedMeta(synced.total);
        s.total = synced.total;
        // A loadMore overtaken by this sync returns without touching the state, so its flag has to
        // be cleared here.
        s.isLoadingMore = false;
        s.error.reset();
        s.loadMoreError.reset();
    });
    // Saved only after the rows are in place. Saved earlier, a failed sync would make the next
    // check believe the changes had already been taken over.
    saveCursor(newCursor);
}

// Replaces the list with page 1, so rows of later pages go until they are loaded again. On failure
// the old rows stay beside the error. The cursor, if one was passed, is saved only on success.
QCoro::Task<void> PinnedMessagesNotifier::load(std::optional<QString> cursorOnSuccess) {
    const LifetimeToken alive = guard_.token();
    const int generation = ++loadGeneration_;
    update([](PinnedMessagesState& s) {
        s.isLoading = true;
        // The raised generation makes a running loadMore drop its answer, so nothing else would
        // clear this flag.
        s.isLoadingMore = false;
        s.error.reset();
        s.loadMoreError.reset();
    });
    std::shared_ptr<MessageRepository> repository = repository_;
    QCoro::Task<Result<MessageListResponse>> fetching = repository->getPinnedMessages(1, slug_);
    const Result<MessageListResponse> reply = co_await fetching;
    if (!alive || generation != loadGeneration_) {
        co_return;
    }
    if (const MessageListResponse* page = reply.success() ? &reply.success()->data : nullptr) {
        removedSinceLoad_ = 0;
        update([&](PinnedMessagesState& s) {
            s.messages = pinnedEntities(page->messages);
            s.meta = page->meta;
            s.total = page->meta.total;
            s.isLoading = false;
            s.error.reset();
        });
        saveCursor(cursorOnSuccess);
    } else {
        update([&](PinnedMessagesState& s) {
            s.isLoading = false;
            s.error = reply.error();
        });
    }
}

QCoro::Task<void> PinnedMessagesNotifier::loadMore() {
    if (!state().canLoadMore()) {
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    const int generation = ++loadGeneration_;
    // If pages had 20 rows and one of the first 20 was removed, the server's former row 21 would
    // now be the last of page 1. Asking for page 2 would miss it, so page 1 is fetched again and
    // the 19 rows already shown are skipped.
    const int removed = removedSinceLoad_;
    // Removals shifted the server's pages back: the current page holds unseen rows now.
    const qint64 page = removed == 0 ? state().meta.currentPage + 1 : state().meta.currentPage;
    update([](PinnedMessagesState& s) {
        s.isLoadingMore = true;
        s.loadMoreError.reset();
    });
    std::shared_ptr<MessageRepository> repository = repository_;
    QCoro::Task<Result<MessageListResponse>> fetching =
        repository->getPinnedMessages(int(page), slug_);
    const Result<MessageListResponse> reply = co_await fetching;
    if (!alive || generation != loadGeneration_) {
        co_return;
    }
    if (const MessageListResponse* next = reply.success() ? &reply.success()->data : nullptr) {
        // Takes off only the removals this request allowed for; those made during the wait still
        // count for the next one.
        removedSinceLoad_ -= removed;
        update([&](PinnedMessagesState& s) {
            for (const ChatMessageModel& message : next->messages) {
                // A page fetched again, or shifted by new pins, repeats rows that are already
                // shown.
                if (!isLoaded(message.id)) {
                    s.messages.append(message);
                }
            }
            s.meta = next->meta;
            s.total = next->meta.total;
            s.isLoadingMore = false;
        });
    } else {
        // The page metadata and the removal count stay as they were, so a retry asks for the same
        // page. An error without text becomes an empty string, which still marks the failure.
        const QString message = reply.error().value_or(QString());
        devLogAs<PinnedMessagesNotifier>(
            QStringLiteral("PinnedMessages: page %1 failed: %2").arg(page).arg(message));
        update([&](PinnedMessagesState& s) {
            s.isLoadingMore = false;
            s.loadMoreError = message;
        });
    }
}

QCoro::Task<void> PinnedMessagesNotifier::retryLoadMore() {
    // Cleared before loadMore looks at canLoadMore.
    update([](PinnedMessagesState& s) { s.loadMoreError.reset(); });
    QCoro::Task<void> next = loadMore();
    co_await next;
}

QCoro::Task<bool> PinnedMessagesNotifier::pin(ChatMessage message) {
    const LifetimeToken alive = guard_.token();
    std::shared_ptr<MessageRepository> repository = repository_;
    QCoro::Task<Result<ChatMessageModel>> pinning = repository->pinMessage(message.id, slug_);
    const Result<ChatMessageModel> reply = co_await pinning;
    if (!alive) {
        co_return false;
    }
    if (const auto pinned = reply.data()) {
        // A load running in the meantime may already have brought the new pin; adding it again
        // would show it twice and count it twice.
        if (!isLoaded(pinned->id)) {
            update([&](PinnedMessagesState& s) {
                s.messages.prepend(*pinned);
                s.total += 1;
                s.error.reset();
            });
        }
        // Told even when the row was already here, since the conversation's message list keeps its
        // own pin marks.
        onOwnPinChange_(pinned->id, true);
        co_return true;
    }
    update([&](PinnedMessagesState& s) { s.error = reply.error(); });
    co_return false;
}

// The id is taken by value because it is used again after the wait, when a caller's string may be
// gone.
QCoro::Task<bool> PinnedMessagesNotifier::unpin(QString messageId) {
    const LifetimeToken alive = guard_.token();
    std::shared_ptr<MessageRepository> repository = repository_;
    QCoro::Task<Result<ChatMessageModel>> unpinning = repository->unpinMessage(messageId, slug_);
    const Result<ChatMessageModel> reply = co_await unpinning;
    if (!alive) {
        co_return false;
    }
    if (reply.isFailure()) {
        update([&](PinnedMessagesState& s) { s.error = reply.error(); });
        co_return false;
    }
    if (isLoaded(messageId)) {
        removeLoaded(messageId);
    } else {
        // The row lies on a page not loaded yet, so only the total drops. It does not count in
        // removedSinceLoad_, because the rows before it keep their places.
        update([](PinnedMessagesState& s) {
            s.total = std::max<qint64>(0, s.total - 1);
            s.error.reset();
        });
    }
    onOwnPinChange_(messageId, false);
    co_return true;
}

// Rounds the page count up: if perPage were 20, a total of 41 would give (41 + 19) / 20 = 3 pages.
// A total of 0 still gives one page.
PageMeta PinnedMessagesNotifier::cachedMeta(qint64 total) {
    PageMeta meta;
    meta.currentPage = 1;
    meta.lastPage = std::max<qint64>(1, (total + perPage - 1) / perPage);
    meta.perPage = perPage;
    meta.total = total;
    return meta;
}

void PinnedMessagesNotifier::saveCursor(const std::optional<QString>& cursor) {
    if (!cursor) {
        return;
    }
    // The write runs on by itself; nothing waits for it or learns how it ended.
    QCoro::Task<void> saving = repository_->savePinnedMessagesCursor(*cursor, slug_);
    Q_UNUSED(saving);
}

// Knows only the loaded rows: false does not mean that the message is not pinned.
bool PinnedMessagesNotifier::isLoaded(const QString& id) const {
    const QList<ChatMessage>& messages = state().messages;
    return std::any_of(messages.cbegin(), messages.cend(),
                       [&](const ChatMessage& message) { return message.id == id; });
}

// Callers check isLoaded first; for an id that is not loaded, the total and the removal count
// would change although no row goes. The count tells loadMore how far the server's pages have
// moved.
void PinnedMessagesNotifier::removeLoaded(const QString& id) {
    ++removedSinceLoad_;
    update([&](PinnedMessagesState& s) {
        s.messages.removeIf([&](const ChatMessage& message) { return message.id == id; });
        s.total = std::max<qint64>(0, s.total - 1);
        s.error.reset();
    });
    // The last loaded row is gone but the server has more, so page 1 is loaded instead of leaving
    // the list empty.
    if (state().messages.isEmpty() && state().total > 0) {
        QCoro::Task<void> loading = load();
        Q_UNUSED(loading);
    }
}

void PinnedMessagesNotifier::onPinChanged() {
    QCoro::Task<void> loading = load();
    Q_UNUSED(loading);
}

void PinnedMessagesNotifier::onMessageDeleted(const QJsonValue& payload) {
    const std::optional<QString> id = socketMessageId(payload, QStringLiteral("PinnedMessage"));
    // Events come for every deleted message of the conversation; those not among the loaded rows
    // change nothing here.
    if (!id || !isLoaded(*id)) {
        return;
    }
    removeLoaded(*id);
    // Removed from the cache too, or the next start would paint the deleted message again.
    QCoro::Task<void> removing = repository_->removeCachedPinnedMessage(*id, slug_);
    Q_UNUSED(removing);
}

// Only the id is read from the event; the message itself is fetched. The generation is not
// checked, because the row is looked up by id in whatever list is current after the wait. If it
// has been removed by then, nothing is added back.
QCoro::Task<void> PinnedMessagesNotifier::onMessageModified(QJsonValue payload) {
    const std::optional<QString> id = socketMessageId(payload, QStringLiteral("PinnedMessage"));
    if (!id || !isLoaded(*id)) {
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    std::shared_ptr<MessageRepository> repository = repository_;
    QCoro::Task<Result<ChatMessageModel>> fetching = repository->getMessageDetail(*id, slug_);
    const Result<ChatMessageModel> reply = co_await fetching;
    if (!alive) {
        co_return;
    }
    if (const auto fresh = reply.data()) {
        update([&](PinnedMessagesState& s) {
            for (ChatMessage& message : s.messages) {
                if (message.id == *id) {
                    message = *fresh;
                }
            }
        });
    } else {
        devLogAs<PinnedMessagesNotifier>(
            QStringLiteral("PinnedMessages: failed to refresh modified %1: %2")
                .arg(*id, reply.error().value_or(QString())));
    }
}

const NotifierProviderFamily<PinnedMessagesNotifier, QString>
    pinnedMessagesProvider({.name = "pinnedMessages", .autoDispose = true});
