#include "features/conversation/presentation/providers/message_notifier.h"

#include "core/logging/dev_log.h"
#include "core/socket/socket_payload.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/utils/message_merge.h"

#include <QSet>

#include <exception>

namespace {

void notifierChannelLog(const QString& line) {
    devLog(line, QString::fromLatin1(MessageNotifier::logName));
}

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
    if (echo.content.trimmed() != row.content.trimmed()) {
        return false;
    }
    if (echo.attachments.isEmpty()) {
        return true;
    }
    const QStringList uploads = row.uploadIds.value_or(QStringList{});
    return QSet<QString>(uploads.cbegin(), uploads.cend()) == attachmentIdsOf(echo);
}

} // namespace

void MessageNotifier::handleNewMessage(const QJsonValue& payload) {
    try {
        const std::optional<QJsonObject> decoded =
            decodeSocketPayload(payload, QStringLiteral("NewMessage"));
        if (!decoded) {
            return;
        }
        SocketNewMessage parsed = ChatMessageModel::parseSocketNewMessage(*decoded);
        const bool mine = deps_.currentUserId && !parsed.message.senderId.isEmpty() &&
                          parsed.message.senderId == *deps_.currentUserId;
        const ChatMessageModel message = parsed.message.copyWith({.isMe = mine});
        notifierChannelLog(QStringLiteral("Socket message sender_id: %1, currentUserId: %2, "
                                          "isMe: %3")
                               .arg(message.senderId, deps_.currentUserId.value_or(QString()),
                                    mine ? QStringLiteral("true") : QStringLiteral("false")));
        if (mine && (replaceSendingRowWithEcho(message) || healFailedSendWithEcho(message))) {
            return;
        }
        startTask(insertWhenDetailReady(message, parsed.needsDetail));
    } catch (const std::exception& error) {
        notifierChannelLog(QStringLiteral("Error handling socket newMessage: ") +
                           QString::fromUtf8(error.what()));
    }
}

bool MessageNotifier::replaceSendingRowWithEcho(const ChatMessageModel& echo) {
    const bool severalOpen = *sendsInFlight_ >= 2;
    const auto sending =
        std::find_if(state_.messages.cbegin(), state_.messages.cend(), [&](const ChatMessage& row) {
            return isTemporaryMessageId(row.id) && row.status == MessageStatus::sending &&
                   (!severalOpen || echoMatchesRow(echo, row));
        });
    if (sending == state_.messages.cend()) {
        return false;
    }
    const ChatMessage temp = *sending;
    const bool keepPreviews = echo.attachments.isEmpty() && !temp.attachments.isEmpty();
    ChatMessage replacement = echo;
    replacement.replyTo = temp.replyTo ? temp.replyTo : echo.replyTo;
    replacement.senderAvatar =
        echo.senderAvatar && !echo.senderAvatar->isEmpty() ? echo.senderAvatar : temp.senderAvatar;
    if (keepPreviews) {
        replacement.attachments = temp.attachments;
        replacement.status = MessageStatus::sending;
    }
    QList<ChatMessage> remaining = state_.messages;
    remaining.removeAt(sending - state_.messages.cbegin());
    remaining.insert(sortedInsertIndex(remaining, replacement), replacement);
    update({.messages = remaining});
    notifierChannelLog(QStringLiteral("Socket replaced temp %1 → %2").arg(temp.id, echo.id));
    return true;
}

bool MessageNotifier::healFailedSendWithEcho(const ChatMessageModel& echo) {
    if (echo.content.isEmpty() || state_.containsMessage(echo.id)) {
        return false;
    }
    const auto failed =
        std::find_if(state_.messages.cbegin(), state_.messages.cend(), [&](const ChatMessage& row) {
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
    QList<ChatMessage> remaining = state_.messages;
    remaining.removeAt(failed - state_.messages.cbegin());
    remaining.insert(sortedInsertIndex(remaining, healed), healed);
    update({.messages = remaining});
    startTask(deps_.repository->removePendingSend(temp.id));
    cacheWriteThrough(healed);
    notifierChannelLog(QStringLiteral("Socket healed failed temp %1 → %2").arg(temp.id, echo.id));
    return true;
}

QCoro::Task<void> MessageNotifier::insertWhenDetailReady(ChatMessageModel message,
                                                         bool needsDetail) {
    if (state_.containsMessage(message.id) || pendingInsertIds_.contains(message.id)) {
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    const QString id = message.id;
    pendingInsertIds_.insert(id);
    try {
        QCoro::Task<ChatMessageModel> completing =
            needsDetail ? fetchIncomingDetail(message) : hydrateIncomingSlim(message);
        const ChatMessageModel ready = co_await completing;
        if (alive) {
            if (deletedMidFetchIds_.contains(id)) {
                notifierChannelLog(
                    QStringLiteral("Pending insert dropped — %1 deleted mid-fetch").arg(id));
            } else {
                addIncomingMessage(ready);
                autoDownload({ready});
            }
        }
    } catch (const std::exception& error) {
        notifierChannelLog(QStringLiteral("Unexpected error inserting incoming %1: %2")
                               .arg(id, QString::fromUtf8(error.what())));
        if (alive && !deletedMidFetchIds_.contains(id)) {
            addIncomingMessage(message);
        }
    }
    if (alive) {
        pendingInsertIds_.remove(id);
        deletedMidFetchIds_.remove(id);
    }
}

QCoro::Task<ChatMessageModel> MessageNotifier::hydrateIncomingSlim(ChatMessageModel message) {
    const std::shared_ptr<MessageRepository> repository = deps_.repository;
    QCoro::Task<QList<ChatMessageModel>> hydrating =
        repository->hydrateMessages(QList<ChatMessageModel>{message}, deps_.slug);
    const QList<ChatMessageModel> hydrated = co_await hydrating;
    notifierChannelLog(
        QStringLiteral("Incoming %1 complete — detail fetch skipped").arg(message.id));
    if (hydrated.isEmpty()) {
        co_return message;
    }
    const ChatMessageModel first = hydrated.first();
    co_return first;
}

QCoro::Task<ChatMessageModel> MessageNotifier::fetchIncomingDetail(ChatMessageModel message) {
    const std::shared_ptr<MessageRepository> repository = deps_.repository;
    QCoro::Task<Result<ChatMessageModel>> fetching =
        repository->getMessageDetail(message.id, deps_.slug);
    const Result<ChatMessageModel> detail = co_await fetching;
    if (const auto* success = detail.success()) {
        const ChatMessageModel full = success->data.copyWith({.isMe = message.isMe});
        co_return full;
    }
    notifierChannelLog(
        QStringLiteral("Detail fetch failed for incoming %1: %2 — inserting slim copy")
            .arg(message.id, detail.failure()->message));
    co_return message;
}

void MessageNotifier::addIncomingMessage(const ChatMessageModel& message) {
    if (state_.mode == ChatMode::jumped) {
        if (!state_.containsMessage(message.id) && !newWhileJumpedIds_.contains(message.id)) {
            newWhileJumpedIds_.insert(message.id);
            ++tailShifts_;
            cacheWriteThrough(message);
            update({.newWhileJumpedCount = state_.newWhileJumpedCount + 1});
        }
        return;
    }
    const QList<ChatMessage> next = addNewMessageSorted(state_.messages, message);
    if (next.size() == state_.messages.size()) {
        return;
    }
    notifierChannelLog(QStringLiteral("Socket message added: ") + message.id);
    update({.messages = next});
    cacheWriteThrough(message);
}
