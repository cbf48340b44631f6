/*
 * Carries out the per-message actions of MessageNotifier: reacting, deleting, forwarding, fetching
 * the full message and reconciling a row with the server's detail. The requests run in coroutines
 * that take a lifetime token first and test it after each await before touching members again.
 * Results reach the state through update() or updateMessageLocally(), and failures reported to the
 * user go into its error field. Reacting and pinning change the row before the server answers,
 * whereas deleting waits for the reply. Apart from reactMessage, which works from a snapshot, rows
 * are looked up after the await because the list may have changed meanwhile.
 */
#include "features/conversation/presentation/providers/message_notifier.h"

#include "core/logging/dev_log.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/utils/message_merge.h"

#include <exception>

namespace {

// Call this only from inside a catch handler: the bare throw re-raises the exception being handled
// to find its type, and with none active it would end in std::terminate. Exceptions not derived
// from std::exception have no common way to give a text, so they yield a fixed one.
QString actionExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

// Shows a new reaction list without waiting for the server. Fields other than the reactions come
// from the row passed in, so that row must be current when this is called.
void MessageNotifier::setReactionsLocally(const ChatMessage& row,
                                          QList<MessageReaction> reactions) {
    updateMessageLocally(row.copyWith({.reactions = std::move(reactions)}));
}

// Works as a toggle: if this user already has a reaction of this type on the row, it is removed,
// otherwise it is added. Both branches change the row at once, await the server and leave the
// outcome in result, so that the common ending can either commit the reply or roll back. An id
// that is not loaded is ignored.
QCoro::Task<void> MessageNotifier::reactMessage(QString type, QString messageId, QString userId,
                                                QString userName) {
    const std::optional<ChatMessage> found = state_.messageById(messageId);
    if (!found) {
        co_return;
    }
    // This copy lives in the coroutine frame across the await. It is the state to roll back to,
    // and the iterator found below points into its reaction list, so it must stay unmodified.
    const ChatMessage original = *found;
    // An optimistic message still carries a locally made id, so there is nothing on the server yet
    // that a reaction could be attached to.
    if (isTemporaryMessageId(original.id)) {
        devLogAs<MessageNotifier>(QStringLiteral("Skipping reaction on optimistic message: ") +
                                  messageId);
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    // Holding a shared_ptr of its own keeps the repository alive while the request is suspended,
    // whatever happens to deps_ in the meantime.
    const std::shared_ptr<MessageRepository> repository = deps_.repository;
    const auto existing = std::find_if(
        original.reactions.cbegin(), original.reactions.cend(),
        [&](const MessageReaction& r) { return r.type == type && r.userId == userId; });

    // Empty until one of the branches has its reply; paths that get no reply return early, so the
    // code after the branches can dereference it.
    std::optional<Result<ChatMessageModel>> result;
    if (existing == original.reactions.cend()) {
        QList<MessageReaction> reactions = original.reactions;
        // A user holds one reaction per message, so the earlier one goes whatever its type. For
        // example, a user with type A who picks type B finds no match above, loses A here and gets
        // B appended.
        reactions.removeIf([&](const MessageReaction& r) { return r.userId == userId; });
        // The reaction id is assigned by the server, so it stays empty here until the reply
        // replaces the row.
        reactions.append(MessageReaction{.id = std::nullopt,
                                         .type = type,
                                         .userId = userId,
                                         .name = userName,
                                         .profile = deps_.currentUserAvatar});
        setReactionsLocally(original, reactions);
        devLogAs<MessageNotifier>(
            QStringLiteral("Adding reaction %1 to message %2").arg(type, messageId));
        QCoro::Task<Result<ChatMessageModel>> reacting =
            repository->reactMessage(type, messageId, deps_.slug);
        result = co_await reacting;
        if (!alive) {
            co_return;
        }
        if (result->isSuccess()) {
            devLogAs<MessageNotifier>(
                QStringLiteral("Reaction added, syncing server response for ") + messageId);
        } else {
            devLogAs<MessageNotifier>(QStringLiteral("Error adding reaction, reverting: ") +
                                      result->failure()->message);
        }
    } else {
        // The removal request needs the server's reaction id, which a reaction added moments ago
        // may not have yet. Returning before the local change leaves the row as it was.
        if (!existing->id) {
            devLogAs<MessageNotifier>(
                QStringLiteral("Cannot remove reaction: missing reaction id"));
            co_return;
        }
        const QString reactionId = *existing->id;
        QList<MessageReaction> reactions = original.reactions;
        reactions.removeIf(
            [&](const MessageReaction& r) { return r.type == type && r.userId == userId; });
        setReactionsLocally(original, reactions);
        devLogAs<MessageNotifier>(
            QStringLiteral("Removing reaction %1 from message %2").arg(reactionId, messageId));
        QCoro::Task<Result<ChatMessageModel>> removing =
            repository->removeReaction(messageId, reactionId, deps_.slug);
        result = co_await removing;
        if (!alive) {
            co_return;
        }
        if (result->isSuccess()) {
            devLogAs<MessageNotifier>(
                QStringLiteral("Reaction removed, syncing server response for ") + messageId);
        } else {
            devLogAs<MessageNotifier>(QStringLiteral("Error removing reaction, reverting: ") +
                                      result->failure()->message);
        }
    }
    // The server's version replaces the optimistic row, but isMe and isSeen are taken from the row
    // as it was before the request, so the reply cannot flip them. The same merged row goes to the
    // cache.
    if (const auto* success = result->success()) {
        const ChatMessageModel synced =
            success->data.copyWith({.isMe = original.isMe, .isSeen = original.isSeen});
        updateMessageLocally(synced);
        cacheWriteThrough(synced);
        co_return;
    }
    // On failure the snapshot goes back in, which undoes the optimistic list of either branch, and
    // the message is then published as the error.
    updateMessageLocally(original);
    update({.error = result->failure()->message});
}

// Applies a reaction change whose reaction id is already known, without sending a reaction
// request: it edits the list and the counter, then starts a cache write. Repeated additions and
// removals that match nothing leave state and cache alone.
QCoro::Task<void> MessageNotifier::applyReaction(bool isAdd, QString type, QString messageId,
                                                 QString reactionId, QString userId) {
    const LifetimeToken alive = guard_.token();
    try {
        std::optional<MemberIdentity> identity;
        // Only an addition needs a name and picture to show, so a removal skips the member lookup
        // and its await.
        if (isAdd) {
            const std::shared_ptr<MessageRepository> repository = deps_.repository;
            QCoro::Task<std::optional<MemberIdentity>> resolving =
                repository->resolveMember(deps_.slug, userId);
            identity = co_await resolving;
            if (!alive) {
                co_return;
            }
            // If the lookup finds nobody but the reaction is the current user's own, the identity
            // is built from deps_. For other users it stays empty, and the reaction is added with
            // an empty name and no picture.
            if (!identity && deps_.currentUserId && userId == *deps_.currentUserId) {
                identity = MemberIdentity{userId, deps_.currentUserName.value_or(QString()),
                                          deps_.currentUserAvatar};
            }
        }
        const std::optional<ChatMessage> found = state_.messageById(messageId);
        if (!found) {
            co_return;
        }
        const ChatMessage& row = *found;
        // The same addition may arrive twice, and the reaction id identifies the repeat. An
        // optimistic entry has no id, so it does not match here and is replaced below instead.
        if (isAdd && std::any_of(row.reactions.cbegin(), row.reactions.cend(),
                                 [&](const MessageReaction& r) { return r.id == reactionId; })) {
            co_return;
        }
        QList<MessageReaction> kept = row.reactions;
        // The number of entries dropped tells a replacement from a first reaction, which decides
        // how the counter moves.
        const qsizetype dropped =
            kept.removeIf([&](const MessageReaction& r) { return r.userId == userId; });
        if (!isAdd && dropped == 0) {
            co_return;
        }
        // The counter is adjusted by difference rather than set to the list size. With a count of
        // 3, a first reaction gives 4, a user switching type drops one entry and stays at 3, and a
        // removal gives 2. A removal never takes it below 0.
        int count = row.reactsCount;
        if (isAdd) {
            kept.append(MessageReaction{.id = reactionId,
                                        .type = type,
                                        .userId = userId,
                                        .name = identity ? identity->name : QString(),
                                        .profile = identity ? identity->profile : std::nullopt});
            count += dropped == 0 ? 1 : 0;
        } else {
            count = std::max(0, count - 1);
        }
        update({.messages = replaceMessageById(messageId, [&](const ChatMessage& m) {
                    return m.copyWith({.reactions = kept, .reactsCount = count});
                })});
        // The cache write is started and not awaited, so the visible change does not depend on it
        // finishing.
        startTask(deps_.repository->cacheReaction(isAdd, type, messageId, reactionId, userId));
    } catch (...) {
        devLogAs<MessageNotifier>(QStringLiteral("Failed applying reaction to ") + messageId);
    }
}

// Returns true only when the server confirmed the deletion and the notifier was still alive to
// record it. A failed result and an exception both put a message in the error field and return
// false.
QCoro::Task<bool> MessageNotifier::deleteMessage(QString messageId) {
    const LifetimeToken alive = guard_.token();
    try {
        devLogAs<MessageNotifier>(QStringLiteral("Deleting message: ") + messageId);
        const std::shared_ptr<MessageRepository> repository = deps_.repository;
        QCoro::Task<Result<bool>> deleting = repository->deleteMessage(messageId);
        const Result<bool> result = co_await deleting;
        if (!alive) {
            co_return false;
        }
        if (result.isSuccess()) {
            devLogAs<MessageNotifier>(QStringLiteral("Message deleted successfully: ") + messageId);
            markMessageDeletedLocally(messageId);
            co_return true;
        }
        devLogAs<MessageNotifier>(QStringLiteral("Error deleting message: ") +
                                  result.failure()->message);
        update({.error = result.failure()->message});
    } catch (...) {
        const QString error = actionExceptionText();
        devLogAs<MessageNotifier>(QStringLiteral("Unexpected error deleting message: ") + error);
        // The exception may have surfaced after a suspension, so the token has to be tested here
        // too before the state is written.
        if (alive) {
            update({.error = QStringLiteral("Failed to delete message: ") + error});
        }
    }
    co_return false;
}

// Flags the row as deleted and keeps it in the list, so its position is preserved. Ids that are
// not loaded are skipped, which lets the bulk path pass in whatever the server confirmed.
void MessageNotifier::markMessageDeletedLocally(const QString& messageId) {
    const std::optional<ChatMessage> found = state_.messageById(messageId);
    if (!found) {
        return;
    }
    update({.messages = replaceMessageById(
                messageId, [](const ChatMessage& m) { return m.copyWith({.isDeleted = true}); })});
    // The list holds entities without the server's object, which the cache needs; the
    // deleted row reaches the cache with the next delta page, which carries the deletion.
}

// Returns the ids the server reports as deleted, which may be fewer than were asked for: if three
// are sent and two come back, two rows are flagged and two ids returned. An empty list means
// nothing was sent, the request failed or the notifier went away.
QCoro::Task<QStringList> MessageNotifier::deleteMessages(QStringList messageIds) {
    if (messageIds.isEmpty()) {
        co_return QStringList{};
    }
    const LifetimeToken alive = guard_.token();
    try {
        devLogAs<MessageNotifier>(QStringLiteral("Deleting %1 messages").arg(messageIds.size()));
        const std::shared_ptr<MessageRepository> repository = deps_.repository;
        QCoro::Task<Result<QStringList>> deleting = repository->deleteMessagesBulk(messageIds);
        const Result<QStringList> result = co_await deleting;
        if (!alive) {
            co_return QStringList{};
        }
        if (const auto* success = result.success()) {
            devLogAs<MessageNotifier>(
                QStringLiteral("Messages deleted successfully: %1").arg(success->data.size()));
            for (const QString& id : success->data) {
                markMessageDeletedLocally(id);
            }
            const QStringList deleted = success->data;
            co_return deleted;
        }
        devLogAs<MessageNotifier>(QStringLiteral("Error deleting messages: ") +
                                  result.failure()->message);
        update({.error = result.failure()->message});
    } catch (...) {
        const QString error = actionExceptionText();
        devLogAs<MessageNotifier>(QStringLiteral("Unexpected error deleting messages: ") + error);
        if (alive) {
            update({.error = QStringLiteral("Failed to delete messages: ") + error});
        }
    }
    co_return QStringList{};
}

// The isForwarding flag, shared with the bulk variant, admits one forward at a time; a second call
// returns false without a request. It is raised before the first suspension, and success, failure
// and exception each have to lower it, or later forwards would be refused.
QCoro::Task<bool> MessageNotifier::forwardMessage(QString messageId, QString targetSlug) {
    if (state_.isForwarding) {
        co_return false;
    }
    const LifetimeToken alive = guard_.token();
    update({.isForwarding = true});
    try {
        devLogAs<MessageNotifier>(
            QStringLiteral("Forwarding message %1 to: %2").arg(messageId, targetSlug));
        const std::shared_ptr<MessageRepository> repository = deps_.repository;
        QCoro::Task<Result<ChatMessageModel>> forwarding =
            repository->forwardMessage(messageId, targetSlug);
        const Result<ChatMessageModel> result = co_await forwarding;
        if (!alive) {
            co_return false;
        }
        if (const auto* success = result.success()) {
            devLogAs<MessageNotifier>(QStringLiteral("Message forwarded successfully: ") +
                                      success->data.id);
            update({.isForwarding = false});
            co_return true;
        }
        devLogAs<MessageNotifier>(QStringLiteral("Error forwarding message: ") +
                                  result.failure()->message);
        // Flag and error change in a single update, so observers do not see the forward ended
        // without its error.
        update({.isForwarding = false, .error = result.failure()->message});
    } catch (...) {
        const QString error = actionExceptionText();
        devLogAs<MessageNotifier>(QStringLiteral("Unexpected error forwarding message: ") + error);
        if (alive) {
            update({.isForwarding = false,
                    .error = QStringLiteral("Failed to forward message: ") + error});
        }
    }
    co_return false;
}

// Follows the single forward, with the same flag, but takes its return value from the list in the
// reply.
QCoro::Task<bool> MessageNotifier::forwardMessages(QStringList messageIds, QString targetSlug) {
    if (state_.isForwarding || messageIds.isEmpty()) {
        co_return false;
    }
    const LifetimeToken alive = guard_.token();
    update({.isForwarding = true});
    try {
        devLogAs<MessageNotifier>(
            QStringLiteral("Forwarding %1 messages to: %2").arg(messageIds.size()).arg(targetSlug));
        const std::shared_ptr<MessageRepository> repository = deps_.repository;
        QCoro::Task<Result<QStringList>> forwarding =
            repository->forwardMessagesBulk(messageIds, targetSlug);
        const Result<QStringList> result = co_await forwarding;
        if (!alive) {
            co_return false;
        }
        if (const auto* success = result.success()) {
            devLogAs<MessageNotifier>(
                QStringLiteral("Messages forwarded successfully: %1").arg(success->data.size()));
            update({.isForwarding = false});
            // A successful reply with an empty list means no message was forwarded, so the caller
            // gets false although no error is set.
            co_return !success->data.isEmpty();
        }
        devLogAs<MessageNotifier>(QStringLiteral("Error forwarding messages: ") +
                                  result.failure()->message);
        update({.isForwarding = false, .error = result.failure()->message});
    } catch (...) {
        const QString error = actionExceptionText();
        devLogAs<MessageNotifier>(QStringLiteral("Unexpected error forwarding messages: ") + error);
        if (alive) {
            update({.isForwarding = false,
                    .error = QStringLiteral("Failed to forward messages: ") + error});
        }
    }
    co_return false;
}

// Replaces the loaded row with the full message from the server. Nothing is returned; callers see
// the outcome as a changed row or as an error in the state.
QCoro::Task<void> MessageNotifier::seeMoreMessage(QString messageId) {
    const LifetimeToken alive = guard_.token();
    try {
        devLogAs<MessageNotifier>(QStringLiteral("Fetching see more for message: ") + messageId);
        const std::shared_ptr<MessageRepository> repository = deps_.repository;
        QCoro::Task<Result<ChatMessageModel>> fetching =
            repository->seeMoreMessage(messageId, deps_.slug);
        const Result<ChatMessageModel> result = co_await fetching;
        if (!alive) {
            co_return;
        }
        if (const auto* success = result.success()) {
            const ChatMessageModel& full = success->data;
            devLogAs<MessageNotifier>(QStringLiteral("See more fetched successfully: ") +
                                      messageId);
            const std::optional<ChatMessage> loaded = state_.messageById(full.id);
            // Seen status may only move forward. If the loaded row became seen while the request
            // was running, a reply that still says unseen must not undo it.
            const bool seen = loaded && loaded->isSeen ? true : full.isSeen;
            updateMessageLocally(full.copyWith({.isSeen = seen}));
            co_return;
        }
        devLogAs<MessageNotifier>(QStringLiteral("Error fetching see more: ") +
                                  result.failure()->message);
        update({.error = result.failure()->message});
    } catch (...) {
        const QString error = actionExceptionText();
        devLogAs<MessageNotifier>(QStringLiteral("Unexpected error fetching see more: ") + error);
        if (alive) {
            update({.error = QStringLiteral("Failed to load full message: ") + error});
        }
    }
}

// Fetches the server's detail for a loaded message and merges it in, with at most one request
// running per id. A call made during a request is only noted in rehydrateIds_; when the request
// ends, one more fetch follows. Three calls during one request therefore cost one extra fetch,
// which still picks up the latest change.
QCoro::Task<void> MessageNotifier::hydrateFromDetail(QString messageId) {
    if (!state_.containsMessage(messageId)) {
        co_return;
    }
    if (hydratingIds_.contains(messageId)) {
        rehydrateIds_.insert(messageId);
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    hydratingIds_.insert(messageId);
    const std::shared_ptr<MessageRepository> repository = deps_.repository;
    QCoro::Task<Result<ChatMessageModel>> fetching =
        repository->getMessageDetail(messageId, deps_.slug);
    const Result<ChatMessageModel> result = co_await fetching;
    if (!alive) {
        co_return;
    }
    if (const auto* success = result.success()) {
        const std::optional<ChatMessage> loaded = state_.messageById(messageId);
        // The row may have left the list during the fetch; the reply is then dropped and neither
        // the list nor the cache is touched.
        if (loaded) {
            const ChatMessageModel& detail = success->data;
            updateMessageLocally(detail.copyWith(
                {.isMe = loaded->isMe, .isSeen = loaded->isSeen ? true : detail.isSeen}));
            // The cached copy takes isMe from the loaded row but keeps isSeen as the server sent
            // it, unlike the row shown in the list.
            startTask(repository->cacheReconciledMessage(detail.copyWith({.isMe = loaded->isMe}),
                                                         deps_.slug));
            devLogAs<MessageNotifier>(QStringLiteral("Detail reconciled for ") + messageId);
        }
    } else {
        devLogAs<MessageNotifier>(QStringLiteral("Detail reconciliation failed for %1: %2")
                                      .arg(messageId, result.failure()->message));
    }
    // The id must leave hydratingIds_ before the repeat below, otherwise the nested call would
    // take itself for a request already running and return at once.
    hydratingIds_.remove(messageId);
    if (rehydrateIds_.remove(messageId)) {
        QCoro::Task<void> again = hydrateFromDetail(messageId);
        co_await again;
    }
}

// Shows the pin change immediately, then starts a detail fetch in the background so that the
// remaining fields catch up with the server.
void MessageNotifier::applyOwnPinChange(bool isPinned, const QString& messageId) {
    const std::optional<ChatMessage> found = state_.messageById(messageId);
    if (!found) {
        return;
    }
    updateMessageLocally(found->copyWith({.isPinned = isPinned}));
    startTask(hydrateFromDetail(messageId));
}
