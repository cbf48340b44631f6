/*
 * Sends, retries, dismisses and edits the user's messages. A send shows at once as a row with a
 * temporary id; the server's answer then swaps it for the real message or marks it failed and
 * stores it as a pending send. The real message can also reach the list before that answer,
 * through a socket echo, so the success paths must not add it twice and sendMessage treats a
 * vanished temporary row as delivered. Coroutines take a lifetime token before they await and
 * check it before touching members again. Rows stay ordered by creation time and then id, which
 * sortedInsertIndex depends on.
 */
#include "features/conversation/presentation/providers/message_notifier.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/attachment/domain/build_optimistic_attachments.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/domain/usecases/edit_message_use_case.h"
#include "features/conversation/domain/usecases/send_message_use_case.h"
#include "features/conversation/presentation/utils/message_merge.h"

#include <QUuid>

#include <algorithm>
#include <exception>

namespace {

// Kept until the server answers, so an echo can still be told which sends are open.
struct InFlightCount {
    // Counts one open send for as long as the object lives, so the count also drops when the
    // awaited call throws or the coroutine returns early.
    explicit InFlightCount(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
    ~InFlightCount() { --*count_; }
    // A copy would lower the count a second time without having raised it.
    InFlightCount(const InFlightCount&) = delete;
    InFlightCount& operator=(const InFlightCount&) = delete;

private:
    // Shared ownership keeps the counter valid for the destructor even if the notifier goes away
    // while a send is waiting.
    std::shared_ptr<int> count_;
};

} // namespace

// Binary search for the first row that sorts after the message, or the list's size if there is
// none. The list must already be sorted by createdAt, then id. With rows at 10, 20 and 30 and a
// new message at 20 with a greater id, mid 1 moves low to 2, mid 2 moves high to 2, and the result
// is 2.
qsizetype MessageNotifier::sortedInsertIndex(const MessageList& messages,
                                             const ChatMessage& message) {
    qsizetype low = 0;
    qsizetype high = messages.size();
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        const ChatMessage& row = messages.at(mid);
        const bool later = row.createdAt > message.createdAt ||
                           (row.createdAt == message.createdAt && row.id > message.id);
        if (later) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

MessageList MessageNotifier::addNewMessageSorted(const MessageList& messages,
                                                 const ChatMessage& message) {
    // The row already present wins: the list comes back unchanged and the newer copy of the
    // message is not applied.
    if (messages.containsId(message.id)) {
        return messages;
    }
    // The copy shares the pointers; a message at the tail goes in without copying them.
    MessageList next = messages;
    next.insert(sortedInsertIndex(messages, message), message);
    return next;
}

// Returns a new list with the first matching row transformed and leaves the state itself alone;
// the caller passes the result to update. An unknown id gives back the current list.
MessageList MessageNotifier::replaceMessageById(
    const QString& id, const std::function<ChatMessage(const ChatMessage&)>& transform) const {
    for (qsizetype i = 0; i < state_.messages.size(); ++i) {
        if (state_.messages.at(i).id == id) {
            MessageList next = state_.messages;
            next.replace(i, transform(state_.messages.at(i)));
            return next;
        }
    }
    return state_.messages;
}

void MessageNotifier::updateMessageLocally(const ChatMessage& message) {
    const MessageList next =
        replaceMessageById(message.id, [&message](const ChatMessage&) { return message; });
    // Equal data pointers mean that no row matched and the list still shares its storage with the
    // state, so there is nothing to publish.
    if (next.constData() != state_.messages.constData()) {
        update({.messages = next});
    }
}

void MessageNotifier::cacheWriteThrough(const ChatMessageModel& message) {
    // The cache itself skips temporary rows and messages without their server object.
    startTask(deps_.repository->cacheMessages({message}, deps_.slug));
}

void MessageNotifier::persistFailedSend(const ChatMessage& row) {
    startTask(deps_.repository->savePendingSend(row, deps_.slug));
}

// Returns whether the send really counts as failed; sendMessage returns the opposite to its
// caller. A missing temporary row gives false and leaves both the error and the pending store
// untouched.
bool MessageNotifier::markSendFailed(const QString& error, const ChatMessage& optimistic,
                                     const QString& tempId) {
    if (!state_.containsMessage(tempId)) {
        devLogAs<MessageNotifier>(
            QStringLiteral("Send failed but temp ") + tempId +
            QStringLiteral(" already reconciled by a socket echo — treating as "
                           "delivered"));
        return false;
    }
    update({.messages = replaceMessageById(tempId,
                                           [](const ChatMessage& row) {
                                               return row.copyWith(
                                                   {.status = MessageStatus::failed});
                                           }),
            .error = error});
    // The row is stored as it was first built, not as the copy marked failed. It keeps the
    // temporary id, by which removePendingSend later finds it.
    persistFailedSend(optimistic);
    return true;
}

// Resolves to true when the message was delivered, including the case where the call failed but an
// echo had already replaced the temporary row. The arguments are taken by value because the
// coroutine outlives the call that started it.
QCoro::Task<bool> MessageNotifier::sendMessage(QString text, MessageType type,
                                               std::optional<QStringList> uploadIds,
                                               SendOptions options) {
    const LifetimeToken alive = guard_.token();
    const QString tempId =
        QStringLiteral("temp_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QDateTime now = time().now();
    const QList<Attachment> attachments =
        options.attachmentPreviews ? buildOptimisticAttachments(*options.attachmentPreviews)
                                   : QList<Attachment>{};
    const bool hasUploads = uploadIds && !uploadIds->isEmpty();
    const bool allImages =
        !attachments.isEmpty() &&
        std::all_of(attachments.cbegin(), attachments.cend(),
                    [](const Attachment& a) { return a.type == AttachmentType::image; });
    MessageType rowType = type;
    // Text with uploads is shown by its attachments: two images give an image row, while an image
    // and a document give a file row. The request below still carries the caller's type.
    if (hasUploads && type == MessageType::text) {
        rowType = allImages ? MessageType::image : MessageType::file;
    }

    ChatMessage row;
    row.id = tempId;
    row.conversationId = deps_.slug;
    row.senderId = deps_.currentUserId.value_or(QString());
    row.senderName = deps_.currentUserName.value_or(QString());
    row.senderAvatar = deps_.currentUserAvatar;
    row.content = text;
    row.messageType = rowType;
    row.timestamp = now;
    row.createdAt = now;
    row.status = MessageStatus::sending;
    // Marks the row as the user's own, which also keeps it out of the seen handling for incoming
    // messages.
    row.isMe = true;
    row.attachments = attachments;
    row.replyTo = options.replyTo;
    // Kept on the row so that retryMessage can send the same uploads again.
    row.uploadIds = uploadIds;
    update({.messages = addNewMessageSorted(state_.messages, row)});

    std::optional<QString> replyToId;
    if (options.replyTo) {
        replyToId = options.replyTo->id;
    }
    try {
        const std::shared_ptr<SendMessageUseCase> send = deps_.sendMessage;
        // Declared outside the block so the answer outlives the in-flight count, which drops
        // before the result is handled.
        std::optional<Result<ChatMessageModel>> result;
        {
            const InFlightCount inFlight(sendsInFlight_);
            QCoro::Task<Result<ChatMessageModel>> sending =
                send->call(deps_.slug, text, type, replyToId, uploadIds, options.spotlightUploadIds,
                           options.expiry.seconds);
            result = co_await sending;
            // With the notifier gone, the outcome can still be reported, but the state and the
            // cache must not be touched.
            if (!alive) {
                co_return result->isSuccess();
            }
        }
        if (const auto* success = result->success()) {
            const ChatMessageModel& sent = success->data;
            devLogAs<MessageNotifier>(QStringLiteral("Message sent successfully: ") + sent.id);
            MessageList next;
            next.reserve(state_.messages.size());
            bool replaced = false;
            // One pass drops the temporary row and refreshes the real one if an echo has already
            // added it: rows a, temp, s1 become a, s1.
            for (qsizetype i = 0; i < state_.messages.size(); ++i) {
                const ChatMessage& m = state_.messages.at(i);
                if (m.id == tempId) {
                    continue;
                }
                if (m.id == sent.id) {
                    next.append(ChatMessage(sent));
                    replaced = true;
                } else {
                    next.append(state_.messages.itemAt(i));
                }
            }
            // No echo came first, so the message is inserted by the server's createdAt and id,
            // which may put it elsewhere than the temporary row.
            if (!replaced) {
                next = addNewMessageSorted(next, sent);
            }
            update({.messages = next});
            cacheWriteThrough(sent);
            co_return true;
        }
        const QString message = result->failure()->message;
        devLogAs<MessageNotifier>(QStringLiteral("Error sending message: ") + message);
        co_return !markSendFailed(message, row, tempId);
    } catch (...) {
        const QString error = exceptionText(std::current_exception());
        devLogAs<MessageNotifier>(QStringLiteral("Unexpected error sending message: ") + error);
        // The exception may have surfaced after the notifier was destroyed, and markSendFailed
        // works on its members.
        if (!alive) {
            co_return false;
        }
        co_return !markSendFailed(QStringLiteral("Failed to send message: ") + error, row, tempId);
    }
}

// Writes nothing to the pending store, whose entry is removed only by a successful retry or a
// dismissal. If the row is gone the list stays the same, but the error is still set.
void MessageNotifier::markRetryFailed(const QString& tempId, const QString& error) {
    update({.messages = replaceMessageById(tempId,
                                           [](const ChatMessage& row) {
                                               return row.copyWith(
                                                   {.status = MessageStatus::failed});
                                           }),
            .error = error});
}

// Sends a stored row again under its temporary id. An unknown id is ignored, and the row's current
// status is not checked.
QCoro::Task<void> MessageNotifier::retryMessage(QString tempId) {
    const std::optional<ChatMessage> found = state_.messageById(tempId);
    if (!found) {
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    // A copy, because the update below replaces the list and other changes may follow while the
    // request is waiting.
    const ChatMessage row = *found;
    std::optional<QStringList> uploadIds = row.uploadIds;
    // An empty list is passed on as no uploads at all.
    if (uploadIds && uploadIds->isEmpty()) {
        uploadIds.reset();
    }
    update({.messages = replaceMessageById(tempId, [](const ChatMessage& m) {
                return m.copyWith({.status = MessageStatus::sending});
            })});
    std::optional<QString> replyToId;
    if (row.replyTo) {
        replyToId = row.replyTo->id;
    }
    try {
        const std::shared_ptr<SendMessageUseCase> send = deps_.sendMessage;
        std::optional<Result<ChatMessageModel>> result;
        {
            const InFlightCount inFlight(sendsInFlight_);
            // Spotlight ids and the self-delete window went only with the first request.
            QCoro::Task<Result<ChatMessageModel>> sending =
                send->call(deps_.slug, row.content, row.messageType, replyToId, uploadIds);
            result = co_await sending;
            if (!alive) {
                co_return;
            }
        }
        if (const auto* success = result->success()) {
            const ChatMessageModel& sent = success->data;
            devLogAs<MessageNotifier>(QStringLiteral("Retry succeeded: ") + sent.id);
            // The pending entry goes once the server has accepted the message; otherwise a
            // delivered message would remain stored as unsent.
            startTask(deps_.repository->removePendingSend(tempId));
            MessageList without = state_.messages;
            without.removeIf([&tempId](const ChatMessage& m) { return m.id == tempId; });
            // If an echo has already added the real message, this only removes the temporary row.
            update({.messages = addNewMessageSorted(without, sent)});
            co_return;
        }
        const QString message = result->failure()->message;
        devLogAs<MessageNotifier>(QStringLiteral("Error retrying message: ") + message);
        markRetryFailed(tempId, message);
    } catch (...) {
        const QString error = exceptionText(std::current_exception());
        devLogAs<MessageNotifier>(QStringLiteral("Unexpected error retrying message: ") + error);
        if (alive) {
            markRetryFailed(tempId, QStringLiteral("Failed to send message: ") + error);
        }
    }
}

// Drops the row from both the pending store and the list, since either one alone would leave the
// other holding it.
void MessageNotifier::dismissFailedMessage(const QString& tempId) {
    startTask(deps_.repository->removePendingSend(tempId));
    MessageList without = state_.messages;
    without.removeIf([&tempId](const ChatMessage& m) { return m.id == tempId; });
    update({.messages = without});
}

// Nothing changes in the row until the server accepts the edit, so a failure needs no rollback,
// only an error text.
QCoro::Task<void> MessageNotifier::editMessage(QString messageId, QString text,
                                               std::optional<QStringList> uploadIds,
                                               std::optional<QStringList> removeUploadIds) {
    // One edit runs at a time, and a call made meanwhile is dropped without an error. Each path
    // that ends with the notifier alive must therefore reset isEditing, or later edits would be
    // ignored.
    if (state_.isEditing) {
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    update({.isEditing = true});
    devLogAs<MessageNotifier>(QStringLiteral("Editing message: ") + messageId);
    try {
        const std::shared_ptr<EditMessageUseCase> edit = deps_.editMessage;
        QCoro::Task<Result<ChatMessageModel>> editing =
            edit->call(text, messageId, deps_.slug, uploadIds, removeUploadIds);
        const Result<ChatMessageModel> result = co_await editing;
        if (!alive) {
            co_return;
        }
        if (const auto* success = result.success()) {
            const ChatMessageModel& edited = success->data;
            devLogAs<MessageNotifier>(QStringLiteral("Message edited successfully: ") + edited.id);
            updateMessageLocally(edited);
            cacheWriteThrough(edited);
            update({.isEditing = false});
            co_return;
        }
        const QString message = result.failure()->message;
        devLogAs<MessageNotifier>(QStringLiteral("Error editing message: ") + message);
        update({.isEditing = false, .error = message});
    } catch (...) {
        const QString error = exceptionText(std::current_exception());
        devLogAs<MessageNotifier>(QStringLiteral("Unexpected error editing message: ") + error);
        if (alive) {
            update(
                {.isEditing = false, .error = QStringLiteral("Failed to edit message: ") + error});
        }
    }
}

// An update that names no error drops the current one, so code that wants to keep it has to pass
// state_.error along.
void MessageNotifier::clearError() {
    update({});
}

// For a message that has already been edited: the row changes only if it is loaded, while the
// cache write is started either way.
void MessageNotifier::applyEditedMessage(const ChatMessageModel& message) {
    updateMessageLocally(message);
    cacheWriteThrough(message);
}
