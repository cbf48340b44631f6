/*
 * Keeps the conversation in step with its presence channel. subscribeToChannel() binds the events
 * to handlers that decode the payload and change the message list or the typing indicators in
 * state_, which the answer stream changes too. NewMessage carries the message itself, while the
 * ask events are used only for their ids, and the messages are then fetched through the
 * repository. Either way the user's own message goes to replaceOptimisticMessage() and anyone
 * else's to addIncomingMessage(). After a reconnect the list is loaded again.
 */
#include "features/ask/presentation/providers/message_notifier.h"

#include "core/socket/channel_subscription_slot.h"
#include "core/socket/listen_socket_reconnect.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "core/socket/socket_payload.h"
#include "core/types/json_fields.h"
#include "features/ask/data/models/chat_message_model.h"
#include "features/ask/domain/repositories/message_repository.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <exception>

namespace ask {

namespace {

// Payloads carry what the user wrote: log lines name their keys and ids, never their text.
QString askPayloadSummary(const QJsonValue& payload) {
    QJsonValue value = payload;
    // A payload can be JSON text or a value already decoded, so text is parsed first. Text that
    // does not hold an object is described by length alone: hello becomes "text of 5 chars".
    if (payload.isString()) {
        const QJsonDocument document = QJsonDocument::fromJson(payload.toString().toUtf8());
        if (!document.isObject()) {
            return QStringLiteral("text of %1 chars").arg(payload.toString().size());
        }
        value = document.object();
    }
    if (!value.isObject()) {
        return QStringLiteral("a ") + json_fields::typeName(value);
    }
    QJsonObject object = value.toObject();
    QStringList parts{QStringLiteral("keys=[%1]").arg(object.keys().join(QLatin1Char(',')))};
    // From here on the ids are looked up inside the nested object. {"data":{"message_id":"42"}}
    // gives "keys=[data] data keys=[message_id] message_id=42".
    if (object.value(QLatin1String("data")).isObject()) {
        object = object.value(QLatin1String("data")).toObject();
        parts.append(QStringLiteral("data keys=[%1]").arg(object.keys().join(QLatin1Char(','))));
    }
    for (const char* key : {"id", "message_id", "question_message_id"}) {
        // An id field holding an object or array is left out, since its content could be more than
        // an id and must not reach the log.
        if (const std::optional<QString> id = json_fields::looseText(
                object.value(QLatin1String(key)), json_fields::NumberText::sixDigits);
            id && !object.value(QLatin1String(key)).isObject() &&
            !object.value(QLatin1String(key)).isArray()) {
            parts.append(QStringLiteral("%1=%2").arg(QLatin1String(key), *id));
        }
    }
    return parts.join(QLatin1Char(' '));
}

// Accepts JSON numbers only and cuts off a fraction: 2.9 gives 2, while the text "2" or an absent
// key gives nothing.
std::optional<int> askWholeNumber(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble()) {
        return std::nullopt;
    }
    return int(value.toDouble());
}

} // namespace

// The slot decides whether a subscription may be opened, so a second call while one is held or
// opening returns false and binds nothing. The reconnect listener is attached only after the
// channel is held.
QCoro::Task<bool> MessageNotifier::subscribeToChannel(std::shared_ptr<ReverbService> reverb) {
    const QString channel = SocketChannels::presenceChat(deps_.slug);
    const LifetimeToken alive = guard_.token();
    // Handlers reach the notifier only while it lives; the slot's teardown unbinds them.
    const auto bound = [this, alive](void (MessageNotifier::*handler)(const QJsonValue&)) {
        return ReverbEventHandler([this, alive, handler](const QJsonValue& data) {
            if (alive) {
                (this->*handler)(data);
            }
        });
    };
    ReverbHandlerMap handlers{
        {QStringLiteral("NewMessage"), bound(&MessageNotifier::handleNewMessage)},
        {QStringLiteral("MessageDeleted"), bound(&MessageNotifier::handleMessageDeleted)},
        {QStringLiteral("AiThinkingProgress"), bound(&MessageNotifier::handleAiThinkingProgress)},
        {QStringLiteral("NewAskQuestion"), bound(&MessageNotifier::handleAskSocketMessage)},
        {QStringLiteral("NewAskAnswer"), bound(&MessageNotifier::handleAskSocketMessage)},
    };
    // The step captures the service, the channel name and the handlers by value, so it does not
    // read the notifier's members while it waits. It hands the slot a teardown that disposes of
    // the subscription.
    ChannelSubscriptionSlot::OpenStep open =
        [reverb, channel, handlers]() -> QCoro::Task<ChannelSubscriptionSlot::Teardown> {
        QCoro::Task<ReverbChannelSubscription> subscribing =
            reverb->subscribeWithAutoReconnect(channel, handlers);
        const ReverbChannelSubscription subscription = co_await subscribing;
        co_return ChannelSubscriptionSlot::Teardown([subscription] { subscription.dispose(); });
    };
    QCoro::Task<bool> acquiring = channelSlot_->acquire(std::move(open));
    const bool held = co_await acquiring;
    // The notifier may have gone during the wait, and reconnectListener_ is a member, so it must
    // not be assigned then. The caller still learns whether the slot was acquired.
    if (!held || !alive) {
        co_return held;
    }
    // Events sent while the connection was down may not have arrived, so a reconnect loads the
    // messages again, as a refresh and silently.
    reconnectListener_ = listenSocketReconnect(*reverb, [this, alive] {
        if (alive) {
            startTask(loadMessages(true, true));
        }
    });
    devLogAs<MessageNotifier>(QStringLiteral("Subscribed to channel: ") + channel);
    co_return true;
}

// Ends both subscriptions. If the reconnect listener stayed, the list would go on being reloaded
// for a channel that is no longer followed.
void MessageNotifier::unsubscribeFromChannel() {
    reconnectListener_.cancel();
    channelSlot_->release();
    devLogAs<MessageNotifier>(QStringLiteral("Unsubscribed from channel: ") +
                              SocketChannels::presenceChat(deps_.slug));
}

void MessageNotifier::handleNewMessage(const QJsonValue& payload) {
    devLogAs<MessageNotifier>(QStringLiteral("Received NewMessage: ") + askPayloadSummary(payload));
    // A message that cannot be read throws; it is logged and dropped here so that one bad event
    // does not escape into the socket's dispatch.
    try {
        const std::optional<QJsonObject> decoded =
            decodeSocketPayload(payload, QStringLiteral("NewMessage"));
        if (!decoded) {
            return;
        }
        ChatMessage message = ChatMessageModel::fromJson(*decoded);
        // Mine only by the sender id, whatever the payload says.
        message.isMe = !deps_.userId.isEmpty() && !message.senderId.isEmpty() &&
                       message.senderId == deps_.userId;
        // The user's own message leaves the typing indicators alone, because the answer to it may
        // still be on its way. A message from anyone else clears them.
        if (message.isMe) {
            replaceOptimisticMessage(message);
        } else {
            update({.typingIndicators = QList<TypingIndicator>()});
            addIncomingMessage(message);
        }
    } catch (const std::exception& error) {
        devLogAs<MessageNotifier>(QStringLiteral("Error handling socket NewMessage: ") +
                                  QString::fromUtf8(error.what()));
    }
}

void MessageNotifier::handleMessageDeleted(const QJsonValue& payload) {
    try {
        const std::optional<QJsonObject> decoded =
            decodeSocketPayload(payload, QStringLiteral("MessageDeleted"));
        if (!decoded) {
            return;
        }
        const QJsonValue data = decoded->value(QLatin1String("data"));
        // The fields can sit under "data" or at the top level; the nested object is preferred when
        // there is one.
        const QJsonObject object = data.isObject() ? data.toObject() : *decoded;
        // message_id takes precedence and id is only the fallback: with message_id "57" and id
        // "9", message 57 is removed.
        QString id = json_fields::lenientTextOrNumber(object.value(QLatin1String("message_id")),
                                                      json_fields::NumberText::sixDigits);
        if (id.isEmpty()) {
            id = json_fields::lenientTextOrNumber(object.value(QLatin1String("id")),
                                                  json_fields::NumberText::sixDigits);
        }
        if (id.isEmpty()) {
            devLogAs<MessageNotifier>(QStringLiteral("MessageDeleted event missing id: ") +
                                      askPayloadSummary(payload));
            return;
        }
        devLogAs<MessageNotifier>(QStringLiteral("Socket MessageDeleted: ") + id);
        removeMessageLocally(id);
    } catch (const std::exception& error) {
        devLogAs<MessageNotifier>(QStringLiteral("Error handling socket MessageDeleted: ") +
                                  QString::fromUtf8(error.what()));
    }
}

void MessageNotifier::handleAiThinkingProgress(const QJsonValue& payload) {
    devLogAs<MessageNotifier>(QStringLiteral("Received AiThinkingProgress: ") +
                              askPayloadSummary(payload));
    const std::optional<QJsonObject> decoded =
        decodeSocketPayload(payload, QStringLiteral("AiThinkingProgress"));
    if (!decoded) {
        return;
    }
    const QJsonValue data = decoded->value(QLatin1String("data"));
    const QJsonObject object = data.isObject() ? data.toObject() : *decoded;
    const QJsonValue messageValue = object.value(QLatin1String("message"));
    const std::optional<QString> message =
        messageValue.isString() ? std::optional<QString>(messageValue.toString()) : std::nullopt;
    const std::optional<int> step = askWholeNumber(object, "step");
    const std::optional<int> total = askWholeNumber(object, "total");
    // A total alone says nothing worth showing, so {"total":4} is dropped, while a step without a
    // message is enough to go on.
    if (!message && !step) {
        return;
    }
    // Unlike updateThinkingProgress(), this does not ask for isSending, so progress is also shown
    // for a question that was not sent from this notifier.
    QList<TypingIndicator> indicators = state_.typingIndicators;
    bool updated = false;
    for (TypingIndicator& indicator : indicators) {
        if (indicator.id.contains(QLatin1String("thinking"))) {
            indicator = indicator.copyWith(step, message.value_or(indicator.message), total);
            updated = true;
        }
    }
    if (!updated) {
        const QDateTime now = time().now();
        TypingIndicator indicator;
        // The prefix matters: the next progress event finds this indicator by "thinking" in its id
        // and updates it in place of adding another. An event with step 2 of 5 and no message
        // starts it with the fallback text.
        indicator.id = QStringLiteral("thinking_") + QString::number(now.toMSecsSinceEpoch());
        indicator.conversationId = deps_.slug;
        indicator.message = message.value_or(QString::fromLatin1(thinkingFallback));
        indicator.timestamp = now;
        indicator.step = step;
        indicator.total = total;
        indicators.append(indicator);
    }
    update({.typingIndicators = indicators});
}

// Takes both the question and the answer event, as either may name a question, an answer or both.
// Only the ids are used; with neither, there is nothing to fetch and the event is logged and
// dropped.
void MessageNotifier::handleAskSocketMessage(const QJsonValue& payload) {
    devLogAs<MessageNotifier>(
        QStringLiteral("Ask socket event received on %1: %2")
            .arg(SocketChannels::presenceChat(deps_.slug), askPayloadSummary(payload)));
    try {
        const std::optional<QJsonObject> decoded =
            decodeSocketPayload(payload, QStringLiteral("NewAskQuestion"));
        if (!decoded) {
            return;
        }
        const QJsonValue data = decoded->value(QLatin1String("data"));
        const QJsonObject object = data.isObject() ? data.toObject() : *decoded;
        const QString questionId = json_fields::lenientTextOrNumber(
            object.value(QLatin1String("question_message_id")), json_fields::NumberText::sixDigits);
        QString answerId = json_fields::lenientTextOrNumber(
            object.value(QLatin1String("message_id")), json_fields::NumberText::sixDigits);
        if (answerId.isEmpty()) {
            answerId = json_fields::lenientTextOrNumber(object.value(QLatin1String("id")),
                                                        json_fields::NumberText::sixDigits);
        }
        if (questionId.isEmpty() && answerId.isEmpty()) {
            devLogAs<MessageNotifier>(QStringLiteral("Ask socket event missing ids: ") +
                                      askPayloadSummary(payload));
            return;
        }
        // The fetches run on as a task after the handler has returned, so the try block here
        // covers reading the payload and not what happens during the later waits.
        startTask(applyAskIds(questionId, answerId));
    } catch (const std::exception& error) {
        devLogAs<MessageNotifier>(QStringLiteral("Error handling ask socket event: ") +
                                  QString::fromUtf8(error.what()));
    }
}

// The ids are taken by value because the coroutine outlives the handler's local strings. The
// question is fetched to the end before the answer, so it is listed first; if that fetch fails,
// the failure is logged and the answer is still tried.
QCoro::Task<void> MessageNotifier::applyAskIds(QString questionId, QString answerId) {
    const LifetimeToken alive = guard_.token();
    if (!questionId.isEmpty()) {
        QCoro::Task<void> question = applyAskMessageById(questionId);
        co_await question;
    }
    if (alive && !answerId.isEmpty()) {
        QCoro::Task<void> answer = applyAskMessageById(answerId);
        co_await answer;
    }
}

QCoro::Task<void> MessageNotifier::applyAskMessageById(QString id) {
    // A message already listed costs no request. The check comes before the wait, so one that
    // arrives during the fetch is left to the duplicate check on insertion.
    if (id.isEmpty() || state_.messageById(id)) {
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    devLogAs<MessageNotifier>(
        QStringLiteral("Fetching ask message by id (GET /message/%1)").arg(id));
    QCoro::Task<Result<ChatMessage>> fetching = deps_.repository->getMessageById(id);
    const Result<ChatMessage> result = co_await fetching;
    if (!alive) {
        co_return;
    }
    // A failed fetch leaves the list and the indicators as they were and is not repeated here.
    if (const std::optional<QString> failure = result.error()) {
        devLogAs<MessageNotifier>(
            QStringLiteral("Failed to fetch ask message %1: %2").arg(id, *failure));
        co_return;
    }
    const ChatMessage& message = result.success()->data;
    // isMe is used as the repository delivered it, whereas handleNewMessage() works it out from
    // the sender id.
    if (message.isMe) {
        replaceOptimisticMessage(message);
    } else {
        update({.typingIndicators = QList<TypingIndicator>()});
        addIncomingMessage(message);
    }
}

void MessageNotifier::addIncomingMessage(const ChatMessage& message) {
    // The list is updated first, so that the task started next already sees the new message when
    // it looks for shortened bodies.
    update({.messages = addNewMessageSorted(state_.messages, message)});
    startTask(hydrateIncompleteBodies());
}

void MessageNotifier::replaceOptimisticMessage(const ChatMessage& server) {
    qsizetype index = -1;
    // The server's copy has a different id, so the match is an own message with a local id and
    // exactly the same text. The search runs from the end of the list: with equal texts at 3 and
    // 5, the one at 5 is taken and the other waits for its own copy.
    for (qsizetype i = state_.messages.size() - 1; i >= 0; --i) {
        const ChatMessage& listed = state_.messages[i];
        if (listed.isMe && isLocalMessageId(listed.id) && listed.content == server.content) {
            index = i;
            break;
        }
    }
    // No local copy matches, as with a question sent from another device, so the message is
    // inserted like any other.
    if (index < 0) {
        addIncomingMessage(server);
        return;
    }
    // Both copies are needed: the listed one knows the attachments shown so far, the server's
    // brings the real id.
    const ChatMessage reconciled = reconcileOptimisticAttachments(state_.messages[index], server);
    MessageList next = state_.messages;
    // Replaced at the same index, so the question keeps its place in the conversation and is not
    // sorted in again.
    next.replace(index, reconciled);
    update({.messages = next});
    devLogAs<MessageNotifier>(
        QStringLiteral("Replaced optimistic message at index %1 with real id: %2 (server "
                       "attachments=%3, reconciled attachments=%4)")
            .arg(index)
            .arg(server.id)
            .arg(server.attachments.size())
            .arg(reconciled.attachments.size()));
    startTask(hydrateIncompleteBodies());
}

} // namespace ask
