/*
 * Keeps one conversation's message list in step with the cache and the server. Construction starts
 * a load, which shows cached messages first, then fetches a page, merges or replaces the list and
 * publishes it through update. A successful load starts the fetching of shortened bodies, and a
 * refresh also starts the catch-up of deletions. These coroutines share state_ and may interleave
 * at each co_await, so they take a lifetime token before waiting, test it before touching members
 * again, and work from the state as it is by then.
 */
#include "features/ask/presentation/providers/message_notifier.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/socket/channel_subscription_slot.h"
#include "core/types/json_fields.h"
#include "features/ask/data/models/chat_message_model.h"
#include "features/ask/domain/repositories/message_repository.h"
#include "features/ask/domain/usecases/get_messages_use_case.h"
#include "features/conversation/domain/entities/message_check_result.h"

#include <algorithm>

namespace ask {

namespace {

// Takes the list by value and sorts that copy; messages that compare equal keep the order they
// came in.
QList<ChatMessage> askSorted(QList<ChatMessage> messages) {
    std::stable_sort(messages.begin(), messages.end(), compareMessagesChronologically);
    return messages;
}

// Without the copy trimmed() makes: this runs over the whole list after every insert.
bool askIsBlank(const QString& text) {
    // A first character that is not a space settles the common case at once. Empty text passes on
    // to all_of, which is true for an empty range, so "" and "  " are both blank while " a" is
    // not.
    if (!text.isEmpty() && !text.front().isSpace()) {
        return false;
    }
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

// A message whose body is still to be fetched: shortened, or a text without any text or file.
bool askNeedsBody(const ChatMessage& message) {
    // A message marked seeMore skips this test whatever its type or content. Without the mark,
    // only a blank text message with no attachments goes on: an image without a caption is
    // complete as it is.
    if (!message.seeMore && (message.type != MessageType::text || !message.attachments.isEmpty() ||
                             !askIsBlank(message.content))) {
        return false;
    }
    // A local id is excluded, as the fetch asks the repository for the message by its id.
    return !isLocalMessageId(message.id);
}

} // namespace

MessageNotifier::MessageNotifier(Dependencies dependencies)
    : deps_(std::move(dependencies)), channelSlot_(std::make_unique<ChannelSubscriptionSlot>()) {
    Q_ASSERT(deps_.time);
    // Comes last because a QCoro task runs at once up to its first suspension, so loadMessages
    // already uses deps_ and state_ inside the constructor.
    startTask(loadMessages());
}

MessageNotifier::~MessageNotifier() {
    dispose();
}

// May be called before destruction; the destructor's own call then returns at the flag.
void MessageNotifier::dispose() {
    if (disposed_) {
        return;
    }
    disposed_ = true;
    abortActiveStream();
    unsubscribeFromChannel();
    // Ends the tokens held by suspended coroutines, so each one that resumes later leaves before
    // using a member.
    guard_.end();
}

void MessageNotifier::startTask(QCoro::Task<void> task) {
    // Runs on by itself; each operation guards its own lifetime and logs its own errors.
    Q_UNUSED(task);
}

// Changes to the state go through here, so that the listener hears of each real change once. An
// equal state is dropped without a call, and state_ is replaced before the listener runs.
void MessageNotifier::update(const MessageStateChanges& changes) {
    MessageState next = state_.copyWith(changes);
    if (next == state_) {
        return;
    }
    state_ = std::move(next);
    if (stateListener_) {
        stateListener_(state_);
    }
}

void MessageNotifier::clearError() {
    update({.clearError = true});
}

// ---- loading ----

QCoro::Task<void> MessageNotifier::loadMessages(bool refresh, bool silent) {
    if (state_.isLoading) {
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    try {
        if (!silent) {
            update({.isLoading = true, .clearError = true});
        }
        // The cache is read only for a first load with nothing on screen, so older cached rows
        // cannot take the place of messages already shown.
        if (!state_.hasLoadedOnce && state_.messages.isEmpty() && !deps_.slug.isEmpty()) {
            QCoro::Task<Result<QList<ChatMessage>>> reading =
                deps_.repository->getCachedMessages(deps_.slug);
            const Result<QList<ChatMessage>> cached = co_await reading;
            if (!alive) {
                co_return;
            }
            if (const std::optional<QString> failure = cached.error()) {
                // A failed cache read is not shown to the user, since the request below can still
                // fill the list.
                devLogAs<MessageNotifier>(QStringLiteral("Cache read failed (ignored): ") +
                                          *failure);
            } else if (!cached.success()->data.isEmpty() && state_.messages.isEmpty()) {
                // The emptiness test is repeated after the wait because a message may have been
                // added meanwhile, and this update would overwrite it.
                update({.messages = MessageList(askSorted(cached.success()->data)),
                        .hasLoadedOnce = true});
            }
        }
        const int page = refresh ? 1 : state_.currentPage;
        QCoro::Task<Result<QList<ChatMessage>>> request =
            deps_.getMessages->call(deps_.slug, page, pageSize);
        const Result<QList<ChatMessage>> result = co_await request;
        if (!alive) {
            co_return;
        }
        if (const std::optional<QString> failure = result.error()) {
            if (!silent) {
                update({.isLoading = false, .error = *failure, .hasLoadedOnce = true});
            }
            co_return;
        }
        const QList<ChatMessage> loaded = askSorted(result.success()->data);
        int attachmentCount = 0;
        for (const ChatMessage& message : loaded) {
            attachmentCount += int(message.attachments.size());
        }
        devLogAs<MessageNotifier>(
            QStringLiteral("Loaded %1 messages (history attachments total=%2)")
                .arg(loaded.size())
                .arg(attachmentCount));
        // Only a visible refresh replaces the list, which drops older pages and anything absent
        // from page 1. Silent refreshes and further pages are merged, keeping what is already
        // loaded.
        const MessageList messages = refresh && !silent
                                         ? MessageList(loaded)
                                         : mergeAndSortMessages(state_.messages, loaded);
        // With currentPage at 3, loading a further page moves it to 4, a silent load keeps 3, and
        // a visible refresh sets 2 because page 1 has just been read.
        int nextPage = state_.currentPage + 1;
        if (silent) {
            nextPage = state_.currentPage;
        } else if (refresh) {
            nextPage = 2;
        }
        // hasMore is judged by the size of this page alone; a page of exactly morePagesThreshold
        // messages still counts as having more.
        update({.messages = messages,
                .isLoading = false,
                .clearError = true,
                .hasMore = loaded.size() >= morePagesThreshold,
                .currentPage = nextPage,
                .hasLoadedOnce = true});
        // Started after the update because it picks its candidates from state_.messages, which
        // must already hold the new page.
        startTask(hydrateIncompleteBodies());
        if (refresh) {
            startTask(reconcileViaDeltaSync());
        }
    } catch (...) {
        const QString text = exceptionText(std::current_exception());
        // alive is tested here too, as the exception may surface after a wait during which the
        // notifier was disposed.
        if (alive && !silent) {
            update({.isLoading = false,
                    .error = QStringLiteral("Failed to load messages: ") + text,
                    .hasLoadedOnce = true});
        }
    }
}

QCoro::Task<void> MessageNotifier::loadMoreMessages() {
    if (!state_.hasMore || state_.isLoading) {
        co_return;
    }
    QCoro::Task<void> loading = loadMessages();
    co_await loading;
}

// The list is emptied whether or not the cache could be cleared. Setting hasLoadedOnce keeps the
// next load from reading the cache again.
QCoro::Task<void> MessageNotifier::clearCachedAndEmpty() {
    const LifetimeToken alive = guard_.token();
    QCoro::Task<Result<void>> clearing = deps_.repository->clearCachedMessages(deps_.slug);
    co_await clearing;
    if (alive) {
        update({.messages = MessageList(), .hasLoadedOnce = true});
    }
}

// Joins both lists with the incoming copy winning on a shared id: existing A, B and incoming B2
// (same id as B), C give A, B2, C. Kept messages go over as shared pointers, so only incoming ones
// are copied.
MessageList MessageNotifier::mergeAndSortMessages(const MessageList& existing,
                                                  const QList<ChatMessage>& incoming) {
    QSet<QString> incomingIds;
    incomingIds.reserve(incoming.size());
    for (const ChatMessage& message : incoming) {
        incomingIds.insert(message.id);
    }
    QList<MessageList::Item> merged;
    merged.reserve(existing.size() + incoming.size());
    for (const MessageList::Item& item : existing.items()) {
        if (!incomingIds.contains(item->id)) {
            merged.append(item);
        }
    }
    for (const ChatMessage& message : incoming) {
        merged.append(std::make_shared<const ChatMessage>(message));
    }
    // The whole list is sorted again because an older page belongs before the existing messages
    // although it was appended after them.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const MessageList::Item& a, const MessageList::Item& b) {
                         return compareMessagesChronologically(*a, *b);
                     });
    return MessageList(std::move(merged));
}

// Returns the list unchanged when the message is already there, by id or by sender, content and
// time. Otherwise it returns a copy with the message at its sorted place; the caller has to
// publish it.
MessageList MessageNotifier::addNewMessageSorted(const MessageList& list,
                                                 const ChatMessage& message) const {
    if (list.indexOf(message.id) >= 0) {
        return list;
    }
    // The list is sorted: messages of the same time sit together where the new one goes, so
    // only they can be its duplicates.
    const QList<MessageList::Item>& items = list.items();
    // Finds the first message that is not older than the new one. For times 1, 3, 3, 5 and a new
    // message at 3, from is index 1, and the duplicate check below looks at indexes 1 and 2 only.
    const auto from = std::lower_bound(items.cbegin(), items.cend(), message.timestamp,
                                       [](const MessageList::Item& item, const QDateTime& time) {
                                           return item->timestamp < time;
                                       });
    // upper_bound places the new message after those that compare equal to it, so equal messages
    // stay in order of arrival.
    const auto at = std::upper_bound(from, items.cend(), message,
                                     [](const ChatMessage& value, const MessageList::Item& item) {
                                         return compareMessagesChronologically(value, *item);
                                     });
    for (auto it = from; it != items.cend() && (*it)->timestamp == message.timestamp; ++it) {
        if ((*it)->senderId == message.senderId && (*it)->content == message.content) {
            devLogAs<MessageNotifier>(
                QStringLiteral("Dropped duplicate message %1 — same sender/content/time already "
                               "present under a different id")
                    .arg(message.id));
            return list;
        }
    }
    MessageList next = list;
    next.insert(at - items.cbegin(), message);
    return next;
}

// Changes only the list in memory; the cache is not written here.
void MessageNotifier::removeMessageLocally(const QString& id) {
    MessageList next = state_.messages;
    const qsizetype removed =
        next.removeIf([&id](const ChatMessage& message) { return message.id == id; });
    if (removed > 0) {
        update({.messages = next});
    }
}

// Writes the list as it stands at the call. The task is not awaited and its result is not looked
// at, so a failed write goes unnoticed by the caller.
void MessageNotifier::persistMessages() {
    QCoro::Task<Result<void>> writing =
        deps_.repository->cacheMessages(state_.messages.toList(), deps_.slug);
    Q_UNUSED(writing);
}

// ---- the catch-up of deletions ----

QCoro::Task<void> MessageNotifier::reconcileViaDeltaSync() {
    if (deps_.slug.isEmpty()) {
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    // The repository and slug are copied to locals so that the coroutine still owns them after a
    // wait, even if the notifier has gone.
    const std::shared_ptr<MessageRepository> repository = deps_.repository;
    const QString slug = deps_.slug;
    QCoro::Task<Result<std::optional<MessageCursor>>> reading =
        repository->getCachedMessageCursor(slug);
    const Result<std::optional<MessageCursor>> cursorResult = co_await reading;
    if (!alive) {
        co_return;
    }
    // A failed cursor read and a missing cursor are treated alike: without a starting point there
    // is nothing to compare.
    const std::optional<MessageCursor> cursor = cursorResult.dataOr(std::nullopt);
    if (!cursor) {
        co_return;
    }
    const std::optional<QDateTime> sinceTime = json_fields::parseIsoDateTime(cursor->updatedSince);
    QCoro::Task<Result<MessageCheckResult>> checking = repository->checkMessages(sinceTime, slug);
    const Result<MessageCheckResult> check = co_await checking;
    if (!alive) {
        co_return;
    }
    if (const std::optional<QString> failure = check.error()) {
        devLogAs<MessageNotifier>(QStringLiteral("delta check failed (ignored): ") + *failure);
        co_return;
    }
    // A reset means the cached history can no longer be continued from, so it is dropped. The
    // messages on screen stay, and only locals are used after the wait, so alive need not be
    // tested.
    if (check.success()->data.check.reset) {
        QCoro::Task<Result<void>> clearing = repository->clearCachedMessages(slug);
        co_await clearing;
        co_return;
    }
    if (!messageCheckHasChangesSince(check.success()->data, sinceTime)) {
        co_return;
    }
    // The deletions are gathered over all pages before any is applied. An error or a reset in the
    // loop returns and discards them, while a break keeps those gathered so far and goes on to the
    // purge.
    QStringList deleted;
    QString since = cursor->updatedSince;
    QString sinceId;
    int pages = 0;
    while (true) {
        // The position is the pair of since and sinceId. The first request has no id and sends
        // none; later ones repeat both values from the previous page.
        QCoro::Task<Result<AskMessageSyncResult>> syncing = repository->syncMessages(
            sinceId.isEmpty() ? std::nullopt : std::optional<QString>(sinceId), slug, since);
        const Result<AskMessageSyncResult> page = co_await syncing;
        if (!alive) {
            co_return;
        }
        if (const std::optional<QString> failure = page.error()) {
            devLogAs<MessageNotifier>(QStringLiteral("delta sync failed (ignored): ") + *failure);
            co_return;
        }
        ++pages;
        const AskMessageSyncResult& sync = page.success()->data;
        if (sync.reset) {
            QCoro::Task<Result<void>> clearing = repository->clearCachedMessages(slug);
            co_await clearing;
            co_return;
        }
        deleted.append(sync.deletedIds);
        if (!sync.hasMore) {
            break;
        }
        if (sync.nextSince.isEmpty()) {
            devLogAs<MessageNotifier>(
                QStringLiteral("delta sync: has_more without a next cursor — stopping"));
            break;
        }
        // The same pair again would fetch the same page, so this check ends a loop that makes no
        // progress. A changed id with an equal time does count as progress.
        if (sync.nextSince == since && sync.nextSinceId == sinceId) {
            devLogAs<MessageNotifier>(
                QStringLiteral("delta sync: cursor did not advance — stopping"));
            break;
        }
        if (pages >= deltaPageCap) {
            devLogAs<MessageNotifier>(
                QStringLiteral("delta sync: page cap reached — resuming on the next open"));
            break;
        }
        since = sync.nextSince;
        sinceId = sync.nextSinceId;
    }
    if (deleted.isEmpty()) {
        co_return;
    }
    // The cache is purged before the list is edited, so the deletion is stored even if the
    // notifier is disposed during this wait.
    QCoro::Task<Result<void>> purging = repository->purgeCachedMessages(deleted);
    co_await purging;
    if (!alive) {
        co_return;
    }
    const QSet<QString> gone(deleted.cbegin(), deleted.cend());
    // Copied only now, after the last wait, so that messages added during the sync are kept.
    MessageList next = state_.messages;
    next.removeIf([&gone](const ChatMessage& message) { return gone.contains(message.id); });
    // removeIf can only shrink the list, so equal sizes mean that none of the deleted messages was
    // shown.
    if (next.size() != state_.messages.size()) {
        update({.messages = next});
    }
}

// ---- shortened bodies ----

QCoro::Task<void> MessageNotifier::hydrateIncompleteBodies() {
    // Leaving before any id is claimed lets a later run pick up the same messages.
    if (state_.isSending) {
        co_return;
    }
    QStringList ids;
    for (const ChatMessage& message : state_.messages) {
        if (askNeedsBody(message) && !hydrating_.contains(message.id) &&
            !givenUp_.contains(message.id)) {
            ids.append(message.id);
        }
    }
    if (ids.isEmpty()) {
        co_return;
    }
    // All ids are claimed before the first wait, so a run starting meanwhile does not fetch them a
    // second time.
    for (const QString& id : ids) {
        hydrating_.insert(id);
    }
    const LifetimeToken alive = guard_.token();
    const std::shared_ptr<MessageRepository> repository = deps_.repository;
    bool applied = false;
    for (const QString& id : ids) {
        QCoro::Task<Result<ChatMessage>> fetching = repository->seeMoreMessage(id);
        const Result<ChatMessage> result = co_await fetching;
        if (!alive) {
            co_return;
        }
        if (const std::optional<QString> failure = result.error()) {
            devLogAs<MessageNotifier>(
                QStringLiteral("See-more hydrate failed for %1: %2").arg(id, *failure));
            // The id is not added to givenUp_, so after a failed fetch a later run may try this
            // message again.
            continue;
        }
        const ChatMessage& full = result.success()->data;
        if (!askIsBlank(full.content) && applyFullBody(id, full.content)) {
            applied = true;
            devLogAs<MessageNotifier>(QStringLiteral("Hydrated full body for %1 (%2 chars)")
                                          .arg(id)
                                          .arg(full.content.size()));
        }
        // Checked even when the body was applied: a reply that is itself shortened can still add
        // text, but asking again would not complete it.
        if (full.seeMore || askIsBlank(full.content)) {
            givenUp_.insert(id);
            devLogAs<MessageNotifier>(
                QStringLiteral("See-more reply for %1 is still incomplete — giving up").arg(id));
        }
    }
    for (const QString& id : ids) {
        hydrating_.remove(id);
    }
    // Written once after the loop rather than per message, as each write passes on the whole list.
    if (applied) {
        persistMessages();
    }
}

// Returns whether the body was put into the list. The id is looked up afresh because the message
// may have moved or been removed during the fetch.
bool MessageNotifier::applyFullBody(const QString& id, const QString& body) {
    const qsizetype index = state_.messages.indexOf(id);
    if (index < 0) {
        return false;
    }
    const ChatMessage& message = state_.messages[index];
    // A shorter body never replaces a longer one. Equal length is accepted: for a message of 200
    // characters, a body of 199 is refused and one of 200 is applied.
    if (body.size() < message.content.size()) {
        return false;
    }
    MessageList next = state_.messages;
    // Both branches build a new message, since stored ones are shared with earlier states and
    // immutable. A model goes through withFullBody and remains a model, as a plain copyWith is
    // used only for the other kind.
    next.replace(index, message.isModel()
                            ? ChatMessage(ChatMessageModel(message).withFullBody(body))
                            : message.copyWith({.content = body, .seeMore = false}));
    update({.messages = next});
    return true;
}

} // namespace ask
