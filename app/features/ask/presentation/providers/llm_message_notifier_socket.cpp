/*
 * Brings messages that reach the client outside its own request into the open chat.
 * applyMessageFromSocket takes a complete message and either swaps it for the local copy of the
 * user's own text or appends it, then caches the list. applyAskMessageById has only an id, so it
 * fetches the message first and hands it to applyMessageFromSocket, which repeats the session and
 * duplicate checks against the state as it is after the wait.
 */
#include "features/ask/domain/repositories/llm_repository.h"
#include "features/ask/presentation/providers/llm_message_notifier.h"
#include "features/ask/presentation/providers/message_state.h"

namespace ask {

void LlmMessageNotifier::applyMessageFromSocket(const QList<Attachment>& attachments,
                                                const QString& content, const QDateTime& createdAt,
                                                const QString& messageId, const QString& role,
                                                const QString& sessionId) {
    // sessionId in the state is optional, and an unset optional equals no string, so a new chat
    // without an id takes no message here.
    if (disposed_ || state_.sessionId != sessionId) {
        return;
    }
    if (state_.messages.indexOf(messageId) >= 0) {
        devLogAs<LlmMessageNotifier>(
            QStringLiteral("Socket message %1 already shown — skipped").arg(messageId));
        return;
    }
    const bool fromUser = role == QLatin1String("user");
    ChatMessage message;
    message.id = messageId;
    message.conversationId = sessionId;
    message.senderId = fromUser ? QStringLiteral("current_user") : QStringLiteral("assistant");
    message.senderName = fromUser ? QStringLiteral("You") : QStringLiteral("AI Assistant");
    message.content = content;
    message.type = MessageType::text;
    message.timestamp = createdAt;
    message.status = fromUser ? MessageStatus::sent : MessageStatus::read;
    message.isMe = fromUser;
    message.attachments = attachments;

    qsizetype optimistic = -1;
    if (fromUser) {
        // The scan runs from the newest message back, so with "hi" pending under both user_1 and
        // user_2 it stops at user_2. Matching needs the exact same content.
        for (qsizetype i = state_.messages.size() - 1; i >= 0; --i) {
            const ChatMessage& candidate = state_.messages[i];
            if (candidate.isMe && candidate.id.startsWith(QLatin1String("user_")) &&
                candidate.content == content) {
                optimistic = i;
                break;
            }
        }
    }
    MessageList messages = state_.messages;
    if (optimistic < 0) {
        // While a streamed reply is in progress it already has its own entry, and appending the
        // mirror would show the answer twice.
        if (!fromUser && state_.streamingMessageId) {
            devLogAs<LlmMessageNotifier>(
                QStringLiteral("Skipped mirror of %1 while streaming").arg(messageId));
            return;
        }
        messages.insert(messages.size(), message);
        if (fromUser) {
            // The errors are passed on because copyWith drops them when they are not named; an
            // incoming message must not wipe an error still on screen.
            update(
                {.messages = messages, .error = state_.error, .streamError = state_.streamError});
        } else {
            update({.messages = messages,
                    .typingIndicators = QList<TypingIndicator>(),
                    .error = state_.error,
                    .streamError = state_.streamError});
        }
    } else {
        // The index was found in state_.messages and stays valid here, since messages is an
        // unchanged copy of it.
        messages.replace(optimistic,
                         reconcileOptimisticAttachments(state_.messages[optimistic], message));
        update({.messages = messages, .error = state_.error, .streamError = state_.streamError});
    }
    cacheCurrentMessages();
}

// The parameters are taken by value because the coroutine uses them after its suspension, when the
// caller's strings may be gone.
QCoro::Task<void> LlmMessageNotifier::applyAskMessageById(QString messageId, QString role,
                                                          QString sessionId) {
    if (disposed_ || state_.sessionId != sessionId || state_.messages.indexOf(messageId) >= 0) {
        co_return;
    }
    if (role != QLatin1String("user") && state_.streamingMessageId) {
        devLogAs<LlmMessageNotifier>(
            QStringLiteral("Skipped mirror of %1 while streaming").arg(messageId));
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    const std::shared_ptr<LlmRepository> repository = repository_;
    QCoro::Task<Result<ChatMessage>> fetching = repository->getChatMessage(messageId);
    const Result<ChatMessage> fetched = co_await fetching;
    // The user may have opened another session during the fetch; alive is tested first so that no
    // member is touched after disposal.
    if (!alive || !stillShows(alive, sessionId)) {
        co_return;
    }
    if (const Failure* failure = fetched.failure()) {
        devLogAs<LlmMessageNotifier>(QStringLiteral("Fetching announced message %1 failed: %2")
                                         .arg(messageId, failure->message));
        co_return;
    }
    const ChatMessage& message = fetched.success()->data;
    applyMessageFromSocket(message.attachments, message.content, message.timestamp,
                           message.id.isEmpty() ? messageId : message.id, role, sessionId);
}

} // namespace ask
