/*
 * Turns the events of one chat channel into changes of the conversation state. subscribeToChannel
 * ties event names to handlers, which decode a payload, drop what they cannot use, and then change
 * the state directly or start a coroutine that asks the repository first. A new message takes the
 * longest path: the user's own echo first tries to take over a temporary row, and whatever is left
 * goes through insertWhenDetailReady. That coroutine and the deletion handler share
 * pendingInsertIds_ and deletedMidFetchIds_, so a message deleted during its fetch is not inserted
 * afterwards. Code that touches members after a co_await checks a lifetime token first.
 */
#include "features/conversation/presentation/providers/message_notifier.h"

#include "core/logging/dev_log.h"
#include "core/socket/channel_subscription_slot.h"
#include "core/socket/reverb_channel_subscription.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "core/socket/socket_payload.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/utils/message_merge.h"

#include <QJsonDocument>
#include <QSet>

#include <exception>
#include <stdexcept>

namespace {

// Returned as a set, so the comparison in echoMatchesRow ignores order and repeats: uploads [a, b]
// match an echo that lists b before a.
QSet<QString> attachmentIdsOf(const ChatMessage& m) {
    QSet<QString> ids;
    for (const Attachment& a : m.attachments) {
        ids.insert(a.id);
    }
    return ids;
}

// With several sends open, an echo belongs to the sending row of the same message: the
// same trimmed text and, when the echo carries attachments, the same uploads.
bool echoMatchesRow(const ChatMessage& echo, const ChatMessage& row) {
    // Both sides are trimmed, so a row typed as "hi " still matches an echo of "hi".
    if (echo.content.trimmed() != row.content.trimmed()) {
        return false;
    }
    // An echo without attachments is matched on text alone, even if the row has uploads;
    // replaceSendingRowWithEcho then keeps the row's own attachments.
    if (echo.attachments.isEmpty()) {
        return true;
    }
    // A row with no upload ids counts as an empty set, which cannot equal the ids of an echo that
    // does carry attachments.
    const QStringList uploads = row.uploadIds.value_or(QStringList{});
    return QSet<QString>(uploads.cbegin(), uploads.cend()) == attachmentIdsOf(echo);
}

} // namespace

// Has three outcomes: parsed is set, error is set, or both stay empty because the payload is not
// an object. It touches no notifier state, which it must not do because it may run off the UI
// thread. A parse exception is stored as text here and raised again in handleNewMessage, so it is
// logged there.
MessageNotifier::NewMessageReading MessageNotifier::readNewMessage(const QJsonValue& payload) {
    NewMessageReading reading;
    if (!payload.isObject()) {
        return reading;
    }
    try {
        reading.parsed = std::make_shared<const SocketNewMessage>(
            ChatMessageModel::parseSocketNewMessage(payload.toObject()));
    } catch (const std::exception& error) {
        reading.error = QString::fromUtf8(error.what());
    }
    return reading;
}

// Entry for a payload nobody has read yet: it does the reading on the spot and then joins the path
// used by the prepared socket handler.
void MessageNotifier::handleNewMessage(const QJsonValue& payload) {
    handleNewMessage(payload, readNewMessage(payload));
}

void MessageNotifier::handleNewMessage(const QJsonValue& payload, NewMessageReading reading) {
    try {
        // Thrown again so that a failure from the early reading ends in the same catch and log
        // line as one raised here.
        if (reading.error) {
            throw std::runtime_error(reading.error->toStdString());
        }
        // Neither result nor error means the payload was not a JSON object, so it goes through
        // decodeSocketPayload now. An empty decode ends the handling without an insert.
        if (!reading.parsed) {
            const std::optional<QJsonObject> decoded =
                decodeSocketPayload(payload, QStringLiteral("NewMessage"));
            if (!decoded) {
                return;
            }
            reading.parsed = std::make_shared<const SocketNewMessage>(
                ChatMessageModel::parseSocketNewMessage(*decoded));
        }
        const SocketNewMessage& parsed = *reading.parsed;
        // Needs a known current user and a non-empty sender. Without the second check, an empty
        // current user id would claim every message that has no sender.
        const bool mine = deps_.currentUserId && !parsed.message.senderId.isEmpty() &&
                          parsed.message.senderId == *deps_.currentUserId;
        const ChatMessageModel message = parsed.message.copyWith({.isMe = mine});
        devLogAs<MessageNotifier>(
            QStringLiteral("Socket message sender_id: %1, currentUserId: %2, "
                           "isMe: %3")
                .arg(message.senderId, deps_.currentUserId.value_or(QString()),
                     mine ? QStringLiteral("true") : QStringLiteral("false")));
        // Order matters: a row still sending is tried first, and a failed row is looked at only if
        // none matched. When either takes the echo, the normal insert is skipped, otherwise the
        // same message would be added beside the row it replaced.
        if (mine && (replaceSendingRowWithEcho(message) || healFailedSendWithEcho(message))) {
            return;
        }
        startTask(insertWhenDetailReady(message, parsed.needsDetail));
    } catch (const std::exception& error) {
        devLogAs<MessageNotifier>(QStringLiteral("Error handling socket newMessage: ") +
                                  QString::fromUtf8(error.what()));
    }
}

// Swaps the first matching temporary row for the server's message and returns whether it found
// one. A false result leaves the state untouched, so the caller can try the failed rows next.
bool MessageNotifier::replaceSendingRowWithEcho(const ChatMessageModel& echo) {
    // With fewer than two sends open, the first temporary row still sending is taken without
    // comparing text. From two upwards the echo must also pass echoMatchesRow, since the first
    // such row may belong to another message.
    const bool severalOpen = *sendsInFlight_ >= 2;
    const auto sending =
        std::find_if(state_.messages.cbegin(), state_.messages.cend(), [&](const ChatMessage& row) {
            return isTemporaryMessageId(row.id) && row.status == MessageStatus::sending &&
                   (!severalOpen || echoMatchesRow(echo, row));
        });
    if (sending == state_.messages.cend()) {
        return false;
    }
    // Copied, not referenced, because the row is still needed for the log line after update has
    // been given a list without it.
    const ChatMessage temp = *sending;
    const bool keepPreviews = echo.attachments.isEmpty() && !temp.attachments.isEmpty();
    ChatMessage replacement = echo;
    // The reply link and avatar fall back between row and echo so the swap does not blank them:
    // the row's reply wins if it has one, while the echo's avatar wins unless it is missing or
    // empty.
    replacement.replyTo = temp.replyTo ? temp.replyTo : echo.replyTo;
    replacement.senderAvatar =
        echo.senderAvatar && !echo.senderAvatar->isEmpty() ? echo.senderAvatar : temp.senderAvatar;
    // The echo can arrive without the attachments the row already shows. The row then keeps its
    // own and stays in the sending state, although it now carries the echo's id.
    if (keepPreviews) {
        replacement.attachments = temp.attachments;
        replacement.status = MessageStatus::sending;
    }
    MessageList remaining = state_.messages;
    // The iterator points into state_.messages, but its offset is valid in the copy because
    // nothing has been moved there yet.
    remaining.removeAt(sending - state_.messages.cbegin());
    // The position is worked out after the removal. In [A, T, B] with T taken out, an echo that
    // sorts last goes to index 2 of [A, B]; an index computed with T still present could be one
    // too high.
    remaining.insert(sortedInsertIndex(remaining, replacement), replacement);
    update({.messages = remaining});
    devLogAs<MessageNotifier>(QStringLiteral("Socket replaced temp %1 → %2").arg(temp.id, echo.id));
    return true;
}

// Covers a send that was marked failed although its message did reach the server. The echo
// replaces the failed row in place of a second copy appearing next to it. An echo with no text, or
// one whose id is already listed, is left to the normal path.
bool MessageNotifier::healFailedSendWithEcho(const ChatMessageModel& echo) {
    if (echo.content.isEmpty() || state_.containsMessage(echo.id)) {
        return false;
    }
    const auto failed =
        std::find_if(state_.messages.cbegin(), state_.messages.cend(), [&](const ChatMessage& row) {
            // Stricter than the match for sending rows: just text messages qualify, and the
            // content must be equal without trimming.
            return isTemporaryMessageId(row.id) && row.status == MessageStatus::failed &&
                   row.messageType == MessageType::text && row.content == echo.content;
        });
    if (failed == state_.messages.cend()) {
        return false;
    }
    const ChatMessage temp = *failed;
    ChatMessageModel healed = echo;
    healed.senderAvatar =
        echo.senderAvatar && !echo.senderAvatar->isEmpty() ? echo.senderAvatar : temp.senderAvatar;
    healed.replyTo = temp.replyTo ? temp.replyTo : echo.replyTo;
    MessageList remaining = state_.messages;
    remaining.removeAt(failed - state_.messages.cbegin());
    remaining.insert(sortedInsertIndex(remaining, healed), healed);
    update({.messages = remaining});
    // The pending send is stored under the temporary id, so it is removed by temp.id and not by
    // the id of the echo. The removal runs as its own task and is not waited for.
    startTask(deps_.repository->removePendingSend(temp.id));
    cacheWriteThrough(healed);
    devLogAs<MessageNotifier>(
        QStringLiteral("Socket healed failed temp %1 → %2").arg(temp.id, echo.id));
    return true;
}

// Completes a message before showing it, and keeps one insert per id in progress. The message is
// taken by value because the coroutine outlives the handler that started it.
QCoro::Task<void> MessageNotifier::insertWhenDetailReady(ChatMessageModel message,
                                                         bool needsDetail) {
    // A repeated event stops here, whether the message is already listed or its first event is
    // still being completed.
    if (state_.containsMessage(message.id) || pendingInsertIds_.contains(message.id)) {
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    const QString id = message.id;
    // Registered before the first suspension, so a deletion or a duplicate arriving during the
    // wait can see that this id is on its way.
    pendingInsertIds_.insert(id);
    try {
        QCoro::Task<ChatMessageModel> completing =
            needsDetail ? fetchIncomingDetail(message) : hydrateIncomingSlim(message);
        const ChatMessageModel ready = co_await completing;
        // The notifier may have been destroyed during the await, so no member is read until the
        // token confirms that it still lives.
        if (alive) {
            // handleMessageDeleted leaves the id here when the deletion overtakes the fetch.
            // Without this check the finished fetch would bring the deleted message back.
            if (deletedMidFetchIds_.contains(id)) {
                devLogAs<MessageNotifier>(
                    QStringLiteral("Pending insert dropped — %1 deleted mid-fetch").arg(id));
            } else {
                addIncomingMessage(ready);
                autoDownload({ready});
            }
        }
    } catch (const std::exception& error) {
        devLogAs<MessageNotifier>(QStringLiteral("Unexpected error inserting incoming %1: %2")
                                      .arg(id, QString::fromUtf8(error.what())));
        // If completing the message throws, the copy from the socket is inserted instead, so the
        // message still appears unless it was deleted meanwhile.
        if (alive && !deletedMidFetchIds_.contains(id)) {
            addIncomingMessage(message);
        }
    }
    if (alive) {
        // Reached after success, drop and exception alike. An id left in pendingInsertIds_ would
        // make the check at the top turn away later events for it.
        pendingInsertIds_.remove(id);
        deletedMidFetchIds_.remove(id);
    }
}

// Used when the socket payload needs no detail fetch. An empty result from the repository falls
// back to the message as received.
QCoro::Task<ChatMessageModel> MessageNotifier::hydrateIncomingSlim(ChatMessageModel message) {
    // The local shared pointer keeps the repository alive while this coroutine is suspended, even
    // if the notifier goes away. Nothing after the await reads a member, so no token is needed.
    const std::shared_ptr<MessageRepository> repository = deps_.repository;
    QCoro::Task<QList<ChatMessageModel>> hydrating =
        repository->hydrateMessages(QList<ChatMessageModel>{message}, deps_.slug);
    const QList<ChatMessageModel> hydrated = co_await hydrating;
    devLogAs<MessageNotifier>(
        QStringLiteral("Incoming %1 complete — detail fetch skipped").arg(message.id));
    if (hydrated.isEmpty()) {
        co_return message;
    }
    const ChatMessageModel first = hydrated.first();
    co_return first;
}

// A failed fetch is not an error for the caller: it gets the message it passed in, and the insert
// goes ahead with that.
QCoro::Task<ChatMessageModel> MessageNotifier::fetchIncomingDetail(ChatMessageModel message) {
    const std::shared_ptr<MessageRepository> repository = deps_.repository;
    QCoro::Task<Result<ChatMessageModel>> fetching =
        repository->getMessageDetail(message.id, deps_.slug);
    const Result<ChatMessageModel> detail = co_await fetching;
    if (const auto* success = detail.success()) {
        // isMe was worked out from the current user in handleNewMessage, so it is carried over to
        // the fetched copy.
        const ChatMessageModel full = success->data.copyWith({.isMe = message.isMe});
        co_return full;
    }
    devLogAs<MessageNotifier>(
        QStringLiteral("Detail fetch failed for incoming %1: %2 — inserting slim copy")
            .arg(message.id, detail.failure()->message));
    co_return message;
}

// Last step for an incoming message. In jumped mode the list is left alone and the message is
// counted and cached; otherwise it is sorted into the list.
void MessageNotifier::addIncomingMessage(const ChatMessageModel& message) {
    if (state_.mode == ChatMode::jumped) {
        // The id set makes the count one per message: the same id arriving twice while jumped
        // raises newWhileJumpedCount by 1, not 2.
        if (!state_.containsMessage(message.id) && !newWhileJumpedIds_.contains(message.id)) {
            newWhileJumpedIds_.insert(message.id);
            ++tailShifts_;
            cacheWriteThrough(message);
            update({.newWhileJumpedCount = state_.newWhileJumpedCount + 1});
        }
        return;
    }
    const MessageList next = addNewMessageSorted(state_.messages, message);
    // An unchanged size means nothing was added, so both the state update and the cache write are
    // skipped.
    if (next.size() == state_.messages.size()) {
        return;
    }
    devLogAs<MessageNotifier>(QStringLiteral("Socket message added: ") + message.id);
    update({.messages = next});
    cacheWriteThrough(message);
}

// Builds the handler table and hands the slot a step that opens the subscription. The result is
// whatever the slot's acquire reports.
QCoro::Task<bool> MessageNotifier::subscribeToChannel(std::shared_ptr<ReverbService> reverb) {
    const QString channel = SocketChannels::presenceChat(deps_.slug);
    const LifetimeToken alive = guard_.token();
    // Handlers reach the notifier only while it lives; the slot's teardown unbinds them.
    const auto bound = [this, alive](void (MessageNotifier::*handler)(const QJsonValue&)) {
        // The captured this does not keep the notifier alive, so the token is tested before each
        // call through it.
        return ReverbEventHandler([this, alive, handler](const QJsonValue& data) {
            if (alive) {
                (this->*handler)(data);
            }
        });
    };
    ReverbHandlerMap handlers{
        // Read where the socket decodes it: off the UI thread for a big frame.
        {QStringLiteral("NewMessage"),
         ReverbEventHandler::prepared<NewMessageReading>(
             &MessageNotifier::readNewMessage,
             [this, alive](const QJsonValue& data, NewMessageReading reading) {
                 if (alive) {
                     handleNewMessage(data, std::move(reading));
                 }
             })},
        {QStringLiteral("MessageSeen"), bound(&MessageNotifier::handleMessageSeen)},
        {QStringLiteral("MessageModified"), bound(&MessageNotifier::handleMessageModified)},
        {QStringLiteral("MessageReacted"), bound(&MessageNotifier::handleMessageReacted)},
        {QStringLiteral("MessageDeleted"), bound(&MessageNotifier::handleMessageDeleted)},
        {QStringLiteral("MessagePinned"), bound(&MessageNotifier::handlePinChanged)},
        {QStringLiteral("MessageUnpinned"), bound(&MessageNotifier::handlePinChanged)},
        // A whisper is believed only from the member the server names as its sender.
        {QStringLiteral("client-user-typing"),
         ReverbEventHandler(
             [this, alive](const QJsonValue& data, const std::optional<QString>& sender) {
                 if (alive) {
                     handleUserTyping(data, sender);
                 }
             })},
    };
    // Nothing is opened when this lambda is created; it runs when the slot calls it. It returns
    // the matching teardown, which holds its own copy of the subscription so it can dispose of it
    // later.
    ChannelSubscriptionSlot::OpenStep open =
        [reverb, channel, handlers]() -> QCoro::Task<ChannelSubscriptionSlot::Teardown> {
        QCoro::Task<ReverbChannelSubscription> subscribing =
            reverb->subscribeWithAutoReconnect(channel, handlers);
        const ReverbChannelSubscription subscription = co_await subscribing;
        co_return ChannelSubscriptionSlot::Teardown([subscription] { subscription.dispose(); });
    };
    QCoro::Task<bool> acquiring = channelSlot_->acquire(std::move(open));
    const bool held = co_await acquiring;
    co_return held;
}

void MessageNotifier::unsubscribeFromChannel() {
    time().cancel(drainContinuationTimer_);
    time().cancel(deltaRetryTimer_);
    channelSlot_->release();
}

// The event serves as a signal: the id is taken from it and the content is fetched through
// hydrateFromDetail.
void MessageNotifier::handleMessageModified(const QJsonValue& payload) {
    try {
        const std::optional<QJsonObject> decoded =
            decodeSocketPayload(payload, QStringLiteral("MessageModified"));
        if (!decoded) {
            return;
        }
        const QJsonValue data = decoded->value(QLatin1String("data"));
        // The fields may sit under "data" or at the top level: {"data":{"id":"x"}} and {"id":"x"}
        // both give x. A missing or null "data" selects the top level, while any other non-object
        // is rejected.
        if (!data.isUndefined() && !data.isNull() && !data.isObject()) {
            throw std::runtime_error("data is not a map");
        }
        const QJsonObject source = data.isObject() ? data.toObject() : *decoded;
        const QJsonValue id = source.value(QLatin1String("id"));
        if (!id.isUndefined() && !id.isNull() && !id.isString()) {
            throw std::runtime_error("id is not a text");
        }
        const QString messageId = id.toString();
        if (messageId.isEmpty()) {
            devLogAs<MessageNotifier>(
                QStringLiteral("MessageModified: missing message id in payload"));
            return;
        }
        devLogAs<MessageNotifier>(
            QStringLiteral("Socket MessageModified: messageId=%1 — fetching detail")
                .arg(messageId));
        startTask(hydrateFromDetail(messageId));
    } catch (const std::exception& error) {
        devLogAs<MessageNotifier>(QStringLiteral("Error handling socket MessageModified: ") +
                                  QString::fromUtf8(error.what()));
    }
}

// Checks the event fully before starting any work, and ignores reactions to messages that are not
// in the loaded list.
void MessageNotifier::handleMessageReacted(const QJsonValue& payload) {
    try {
        const std::optional<QJsonObject> decoded =
            decodeSocketPayload(payload, QStringLiteral("MessageReacted"));
        if (!decoded) {
            return;
        }
        const QJsonValue data = decoded->value(QLatin1String("data"));
        const QJsonObject d = data.isObject() ? data.toObject() : *decoded;
        const auto text = [&d](const char* key) {
            const QJsonValue v = d.value(QLatin1String(key));
            if (v.isString()) {
                return v.toString();
            }
            if (v.isDouble()) {
                // Ids may come as numbers. Seventeen digits keep them whole: 123456789 gives
                // "123456789", where the default six would give "1.23457e+08".
                return QString::number(v.toDouble(), 'g', 17);
            }
            return QString();
        };
        const QString messageId = text("message_id");
        const QString userId = text("user_id");
        const QString reactionId = text("id");
        const QString type = text("type");
        const QString action = text("action");
        if (messageId.isEmpty() || userId.isEmpty()) {
            devLogAs<MessageNotifier>(QStringLiteral("MessageReacted: no message_id/user_id"));
            return;
        }
        const bool isAdd = action == QLatin1String("added") || action == QLatin1String("updated");
        if (!isAdd && action != QLatin1String("removed")) {
            devLogAs<MessageNotifier>(
                QStringLiteral("MessageReacted: unknown action \"%1\"").arg(action));
            return;
        }
        // Adding or updating needs the reaction's id and type, while a removal passes with just
        // the message and user ids.
        if (isAdd && (reactionId.isEmpty() || type.isEmpty())) {
            devLogAs<MessageNotifier>(
                QStringLiteral("MessageReacted: %1 with no id/type — ignored").arg(action));
            return;
        }
        if (state_.containsMessage(messageId)) {
            startTask(applyReaction(isAdd, type, messageId, reactionId, userId));
        }
    } catch (const std::exception&) {
        devLogAs<MessageNotifier>(QStringLiteral("Error handling socket MessageReacted"));
    }
}

// Accepts the id as text or number, under "message_id" or else "id", so {"id":7} deletes message
// "7".
void MessageNotifier::handleMessageDeleted(const QJsonValue& payload) {
    try {
        const std::optional<QJsonObject> decoded =
            decodeSocketPayload(payload, QStringLiteral("MessageDeleted"));
        if (!decoded) {
            return;
        }
        const QJsonValue data = decoded->value(QLatin1String("data"));
        const QJsonObject d = data.isObject() ? data.toObject() : *decoded;
        const auto text = [](const QJsonValue& v) {
            if (v.isString()) {
                return v.toString();
            }
            if (v.isDouble()) {
                return QString::number(v.toDouble(), 'g', 17);
            }
            return QString();
        };
        QString messageId = text(d.value(QLatin1String("message_id")));
        if (messageId.isEmpty()) {
            messageId = text(d.value(QLatin1String("id")));
        }
        if (messageId.isEmpty()) {
            devLogAs<MessageNotifier>(
                QStringLiteral("MessageDeleted event missing message_id: ") +
                QString::fromUtf8(QJsonDocument(*decoded).toJson(QJsonDocument::Compact)));
            return;
        }
        devLogAs<MessageNotifier>(QStringLiteral("Socket MessageDeleted: messageId=") + messageId);
        // A message still being completed may not be in the list yet, so marking it deleted there
        // would not be enough. The note stops insertWhenDetailReady from adding it later.
        if (pendingInsertIds_.contains(messageId)) {
            deletedMidFetchIds_.insert(messageId);
        }
        markMessageDeletedLocally(messageId);
    } catch (const std::exception& error) {
        devLogAs<MessageNotifier>(QStringLiteral("Error handling socket MessageDeleted: ") +
                                  QString::fromUtf8(error.what()));
    }
}

// Serves both pinning and unpinning. The payload alone does not tell the handler which event came,
// so it refetches the message's detail in both cases.
void MessageNotifier::handlePinChanged(const QJsonValue& payload) {
    const std::optional<QString> messageId =
        socketMessageId(payload, QStringLiteral("MessagePinChanged"));
    if (!messageId) {
        devLogAs<MessageNotifier>(QStringLiteral("Pin event missing message id — ignored"));
        return;
    }
    startTask(hydrateFromDetail(*messageId));
}

void MessageNotifier::handleUserTyping(const QJsonValue& payload,
                                       const std::optional<QString>& frameUserId) {
    try {
        const std::optional<QJsonObject> decoded =
            decodeSocketPayload(payload, QStringLiteral("client-user-typing"));
        if (!decoded) {
            return;
        }
        const QJsonValue userValue = decoded->value(QLatin1String("user_id"));
        const QString userId = userValue.isString() ? userValue.toString() : QString();
        // A missing or non-boolean flag reads as false and therefore ends the typing display for
        // that user.
        const bool isTyping = decoded->value(QLatin1String("is_typing")).toBool(false);
        if (userId.isEmpty() || (deps_.currentUserId && userId == *deps_.currentUserId)) {
            return;
        }
        // Anyone on the channel can whisper; only the server vouches for who sent it.
        if (frameUserId && *frameUserId != userId) {
            devLogAs<MessageNotifier>(QStringLiteral("Typing whisper for %1 sent by %2 — ignored")
                                          .arg(userId, *frameUserId));
            return;
        }
        if (isTyping) {
            startTask(resolveAndUpsertTypingUser(userId));
        } else {
            removeTypingUser(userId);
        }
    } catch (const std::exception&) {
        devLogAs<MessageNotifier>(QStringLiteral("Error handling client-user-typing whisper"));
    }
}

// Looks up the name and avatar before showing the typing user. An unknown member is still shown,
// with both left empty; a lookup that throws shows nothing.
QCoro::Task<void> MessageNotifier::resolveAndUpsertTypingUser(QString userId) {
    const LifetimeToken alive = guard_.token();
    try {
        const std::shared_ptr<MessageRepository> repository = deps_.repository;
        QCoro::Task<std::optional<MemberIdentity>> resolving =
            repository->resolveMember(deps_.slug, userId);
        const std::optional<MemberIdentity> identity = co_await resolving;
        if (!alive) {
            co_return;
        }
        upsertTypingUser(
            TypingUser{.userId = userId,
                       .name = identity ? identity->name : QString(),
                       .avatar = identity ? identity->profile.value_or(QString()) : QString()});
    } catch (const std::exception&) {
        devLogAs<MessageNotifier>(QStringLiteral("Error resolving typing user identity"));
    }
}

// Adds a typing user or renews one already shown. Removing before appending keeps one entry per
// user and moves the renewed one to the end: [A, B] becomes [B, A] when A types again.
void MessageNotifier::upsertTypingUser(const TypingUser& user) {
    QList<TypingUser> typing = state_.typingUsers;
    typing.removeIf([&](const TypingUser& t) { return t.userId == user.userId; });
    typing.append(user);
    update({.error = state_.error, .typingUsers = typing});
    if (const auto running = typingTimers_.constFind(user.userId);
        running != typingTimers_.constEnd()) {
        // The earlier timer has to go, or it would fire on its old schedule and remove a user who
        // has just typed again.
        time().cancel(*running);
    }
    const QString userId = user.userId;
    // Ends the display after typingExpiryMs even if no stop whisper arrives. The id is captured by
    // copy because the user reference is no longer valid when the timer fires.
    typingTimers_.insert(userId, time().singleShot(typingExpiryMs, timerContext_.get(),
                                                   [this, userId] { removeTypingUser(userId); }));
}

// Called for a stop whisper and by the expiry timer. The timer entry is cleared even when the user
// is not shown, and the state is updated only if there is an entry to remove.
void MessageNotifier::removeTypingUser(const QString& userId) {
    if (const auto running = typingTimers_.constFind(userId); running != typingTimers_.constEnd()) {
        time().cancel(*running);
        typingTimers_.remove(userId);
    }
    const bool shown = std::any_of(state_.typingUsers.cbegin(), state_.typingUsers.cend(),
                                   [&](const TypingUser& t) { return t.userId == userId; });
    if (!shown) {
        return;
    }
    QList<TypingUser> typing = state_.typingUsers;
    typing.removeIf([&](const TypingUser& t) { return t.userId == userId; });
    update({.error = state_.error, .typingUsers = typing});
}
