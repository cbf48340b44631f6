/*
 * Carries one question at a time from sending to a settled answer. sendMessage() lists an
 * optimistic question, opens the stream and starts listenToStream(), which pulls chunks and passes
 * them to handleStreamChunk(). Text gathers in answerBuffer_ until a done or error chunk, the
 * stream's end, the watchdog or stopAsking() settles it. abortActiveStream() raises
 * streamGeneration_, and a listener holding an older number leaves without touching the state.
 * isSending and answerBuffer_ together tell whether an answer is still open, so each ending clears
 * both.
 */
#include "features/ask/presentation/providers/message_notifier.h"

#include "features/ask/data/datasources/ask_answer_stream.h"
#include "features/ask/data/models/chat_message_model.h"
#include "features/ask/domain/entities/ask_stream_chunk.h"
#include "features/ask/domain/repositories/message_repository.h"
#include "features/attachment/domain/build_optimistic_attachments.h"

namespace ask {

// A call while a question is open, or after dispose(), is dropped without telling the caller. The
// previews only dress the optimistic question; the repository is given uploadIds, so a question
// with files needs both.
void MessageNotifier::sendMessage(std::optional<QStringList> askTypes, const QString& content,
                                  MessageType type,
                                  std::optional<QList<UploadedFile>> attachmentPreviews,
                                  std::optional<QStringList> uploadIds) {
    if (state_.isSending || disposed_) {
        return;
    }
    if (deps_.slug.isEmpty()) {
        devLogAs<MessageNotifier>(
            QStringLiteral("Error: Cannot send message - conversationId is empty"));
        update({.isSending = false, .error = QString::fromLatin1(chatNotInitialized)});
        return;
    }
    abortActiveStream();
    // Read after the abort, which raises the number. Taken before it, the new listener would count
    // as outdated and leave at its first chunk.
    const int generation = streamGeneration_;

    const QDateTime now = time().now();
    ChatMessage question;
    // The local id comes from the clock: at 1700000000000 ms it is temp_user_1700000000000. The
    // server's copy has its own id, which is why replaceOptimisticMessage() matches by content
    // instead.
    question.id = QStringLiteral("temp_user_") + QString::number(now.toMSecsSinceEpoch());
    question.conversationId = deps_.slug;
    question.senderId = QStringLiteral("current_user");
    question.senderName = QStringLiteral("You");
    question.content = content;
    question.type = type;
    question.timestamp = now;
    question.status = MessageStatus::sending;
    question.isMe = true;
    if (attachmentPreviews && !attachmentPreviews->isEmpty()) {
        question.attachments = buildOptimisticAttachments(*attachmentPreviews);
    }

    // Lets markUserMessageSent() and failStreaming() find the question again by id, since its
    // index can shift while the answer is streaming.
    pendingQuestionId_ = question.id;
    answerBuffer_.clear();
    QList<TypingIndicator> indicators = state_.typingIndicators;
    indicators.append(TypingIndicator::thinking(deps_.slug, now));
    // Goes out before the stream is started: a QCoro task runs at once up to its first wait, so
    // the listener has to find isSending set and the question listed.
    update({.messages = addNewMessageSorted(state_.messages, question),
            .typingIndicators = indicators,
            .isSending = true,
            .clearError = true});

    stream_ = deps_.repository->sendMessageStream(askTypes, content, type, deps_.slug, uploadIds);
    startTask(listenToStream(stream_, generation));
    // Armed before any chunk has come, so a stream that stays silent from the start times out as
    // well.
    resetWatchdog();
}

void MessageNotifier::stopAsking() {
    // With nothing open there is nothing to settle, and a late press must not rewrite the list.
    if (!state_.isSending && answerBuffer_.isEmpty()) {
        return;
    }
    devLogAs<MessageNotifier>(QStringLiteral("Stopping Velmora answer stream"));
    // The abort comes first so that no further piece can reach the buffer once it has been
    // settled. What had arrived by then is kept as a read answer; with an empty buffer only the
    // indicators and isSending are reset.
    abortActiveStream();
    settleBufferedAnswer(MessageStatus::read);
    persistMessages();
}

void MessageNotifier::retryMessage(std::optional<QStringList> askTypes,
                                   const ChatMessage& message) {
    // Has to come before the removal: sendMessage() would refuse while another question is open,
    // and the failed one would already be gone from the list.
    if (state_.isSending) {
        return;
    }
    devLogAs<MessageNotifier>(QStringLiteral("Retrying failed message: ") + message.id);
    removeMessageLocally(message.id);
    sendMessage(std::move(askTypes), message.content, message.type);
}

void MessageNotifier::abortActiveStream() {
    // Raised even when no stream is held, so a listener still waiting in next() finds its number
    // outdated when it resumes. Going from 4 to 5, for example, silences the listener started with
    // 4.
    ++streamGeneration_;
    if (stream_) {
        stream_->cancel();
        stream_.reset();
    }
    cancelWatchdog();
}

QCoro::Task<void> MessageNotifier::listenToStream(std::shared_ptr<AskAnswerStream> stream,
                                                  int generation) {
    const LifetimeToken alive = guard_.token();
    try {
        while (true) {
            QCoro::Task<std::optional<AskStreamChunk>> pulling = stream->next();
            const std::optional<AskStreamChunk> chunk = co_await pulling;
            // alive is tested first because streamGeneration_ is a member and may not be read once
            // the notifier is gone. The same order holds in the catch block below.
            if (!alive || generation != streamGeneration_) {
                co_return;
            }
            if (!chunk) {
                finalizeStreaming();
                co_return;
            }
            handleStreamChunk(*chunk, generation);
        }
    } catch (...) {
        devLogAs<MessageNotifier>(QStringLiteral("Ask stream error"));
        if (alive && generation == streamGeneration_) {
            // The listener's own shared_ptr is used, which keeps the stream object valid here
            // whatever stream_ holds by now.
            stream->cancel();
            failStreaming(std::nullopt);
        }
    }
}

void MessageNotifier::handleStreamChunk(const AskStreamChunk& chunk, int generation) {
    if (disposed_ || generation != streamGeneration_) {
        return;
    }
    // Every accepted chunk, meta included, restarts the wait. The limit is therefore on silence
    // and not on length: an answer may take five minutes as long as no gap reaches 30 seconds.
    resetWatchdog();
    switch (chunk.kind) {
    case AskStreamEventKind::meta:
        break;
    case AskStreamEventKind::progress:
        updateThinkingProgress(chunk);
        break;
    case AskStreamEventKind::delta:
        markUserMessageSent();
        // The pieces only grow the buffer; the answer is shown whole at the end.
        answerBuffer_.append(chunk.text);
        break;
    case AskStreamEventKind::done:
        completeStreaming(chunk);
        break;
    case AskStreamEventKind::error:
        failStreaming(chunk.errorMessage);
        break;
    }
}

void MessageNotifier::resetWatchdog() {
    cancelWatchdog();
    const LifetimeToken alive = guard_.token();
    watchdog_ = time().singleShot(watchdogMs, nullptr, [this, alive] {
        if (!alive) {
            return;
        }
        // The timer has already fired, so its id is cleared before abortActiveStream() gets to
        // cancelWatchdog(), which would otherwise cancel a spent timer.
        watchdog_ = 0;
        devLogAs<MessageNotifier>(QStringLiteral("Ask stream idle timeout — aborting"));
        // Raising the generation before failing makes sure that a chunk arriving later cannot
        // reopen an answer already reported as failed.
        abortActiveStream();
        failStreaming(std::nullopt);
    });
}

void MessageNotifier::cancelWatchdog() {
    if (watchdog_ != 0) {
        time().cancel(watchdog_);
        watchdog_ = 0;
    }
}

void MessageNotifier::updateThinkingProgress(const AskStreamChunk& chunk) {
    // Progress that trails in after the answer was settled must not touch the indicators.
    if (!state_.isSending) {
        return;
    }
    QList<TypingIndicator> indicators = state_.typingIndicators;
    for (TypingIndicator& indicator : indicators) {
        // Matches by a part of the id, so it also finds the indicators that
        // handleAiThinkingProgress() creates with the prefix "thinking_". A chunk without a
        // message keeps the text shown so far.
        if (indicator.id.contains(QLatin1String("thinking"))) {
            indicator = indicator.copyWith(
                chunk.step, chunk.progressMessage.value_or(indicator.message), chunk.total);
        }
    }
    update({.typingIndicators = indicators});
}

void MessageNotifier::markUserMessageSent() {
    if (!pendingQuestionId_) {
        return;
    }
    const qsizetype index = state_.messages.indexOf(*pendingQuestionId_);
    // Runs for each delta, so a question already marked sent returns here and spares the listeners
    // a state change per piece. The index is negative once the optimistic id has left the list,
    // for instance after the message was removed.
    if (index < 0 || state_.messages[index].status == MessageStatus::sent) {
        return;
    }
    MessageList next = state_.messages;
    next.replace(index, state_.messages[index].copyWith({.status = MessageStatus::sent}));
    update({.messages = next});
}

void MessageNotifier::completeStreaming(const AskStreamChunk& chunk) {
    cancelWatchdog();
    markUserMessageSent();
    // A done without a message still ends the answer properly, so the collected pieces become a
    // local answer marked read.
    if (!chunk.message) {
        settleBufferedAnswer(MessageStatus::read);
        persistMessages();
        return;
    }
    ChatMessageModel answer;
    try {
        answer = ChatMessageModel::fromJson(*chunk.message);
    } catch (const std::exception& error) {
        // A stored answer that does not read is still the answer the user waited for.
        devLogAs<MessageNotifier>(QStringLiteral("Ask stream done without a readable message: ") +
                                  QString::fromUtf8(error.what()));
        settleBufferedAnswer(MessageStatus::read);
        persistMessages();
        return;
    }
    // The longer text wins. If the stream brought 900 characters and the done message holds 500,
    // the answer keeps the server's id and takes the 900 from the buffer.
    if (answer.content.size() < answerBuffer_.size()) {
        answer = answer.withFullBody(answerBuffer_);
    }
    MessageList messages = state_.messages;
    // The channel may have listed the same answer already. A listed copy is replaced only when its
    // text is shorter, so a copy of equal or greater length stays; an answer without an id cannot
    // be looked up and is added.
    const qsizetype listedAt = answer.id.isEmpty() ? -1 : messages.indexOf(answer.id);
    if (listedAt >= 0) {
        if (messages[listedAt].content.size() < answer.content.size()) {
            messages.replace(listedAt, answer);
            devLogAs<MessageNotifier>(
                QStringLiteral("Replaced truncated broadcast copy of %1 with the streamed body "
                               "(%2 chars)")
                    .arg(answer.id)
                    .arg(answer.content.size()));
        }
    } else {
        messages = addNewMessageSorted(messages, answer);
    }
    // Emptied along with isSending, so that finalizeStreaming(), reached when the stream then
    // ends, finds nothing left to settle.
    answerBuffer_.clear();
    update({.messages = messages,
            .typingIndicators = QList<TypingIndicator>(),
            .isSending = false,
            .clearError = true});
    devLogAs<MessageNotifier>(QStringLiteral("Ask stream completed (message: %1, chars: %2)")
                                  .arg(answer.id)
                                  .arg(answer.content.size()));
    persistMessages();
    startTask(hydrateIncompleteBodies());
}

// Gives the pieces a local id such as ai_stream_1700000000000 and lists them as the assistant's
// message. An empty buffer adds no message, but the indicators and isSending are still reset.
// Saving is left to the callers, which call persistMessages() afterwards.
void MessageNotifier::settleBufferedAnswer(MessageStatus status) {
    MessageList messages = state_.messages;
    if (!answerBuffer_.isEmpty()) {
        const QDateTime now = time().now();
        ChatMessage answer;
        answer.id = QStringLiteral("ai_stream_") + QString::number(now.toMSecsSinceEpoch());
        answer.conversationId = deps_.slug;
        answer.senderId = QStringLiteral("assistant");
        answer.senderName = QStringLiteral("Velmora AI");
        answer.content = answerBuffer_;
        answer.type = MessageType::text;
        answer.timestamp = now;
        answer.status = status;
        messages = addNewMessageSorted(messages, answer);
    }
    answerBuffer_.clear();
    update(
        {.messages = messages, .typingIndicators = QList<TypingIndicator>(), .isSending = false});
    startTask(hydrateIncompleteBodies());
}

// The outcome depends on whether any text came. With text, the question counts as sent and the
// partial answer carries the failure; without it, the question itself is marked failed, which is
// the state retryMessage() starts from.
void MessageNotifier::failStreaming(std::optional<QString> message) {
    cancelWatchdog();
    devLogAs<MessageNotifier>(QStringLiteral("Ask stream failed: ") +
                              message.value_or(QStringLiteral("no response")));
    if (!answerBuffer_.isEmpty()) {
        markUserMessageSent();
        // Kept as far as it came, and marked as cut short.
        settleBufferedAnswer(MessageStatus::failed);
        persistMessages();
        // A separate update, because settleBufferedAnswer() does not set streamError.
        update({.streamError = message});
        return;
    }
    MessageList messages = state_.messages;
    const qsizetype pendingAt = pendingQuestionId_ ? messages.indexOf(*pendingQuestionId_) : -1;
    if (pendingAt >= 0) {
        messages.replace(pendingAt,
                         messages[pendingAt].copyWith({.status = MessageStatus::failed}));
    }
    update({.messages = messages,
            .typingIndicators = QList<TypingIndicator>(),
            .isSending = false,
            .streamError = message});
    startTask(hydrateIncompleteBodies());
}

void MessageNotifier::finalizeStreaming() {
    cancelWatchdog();
    // The stream also ends after a done or error chunk. Those have already cleared both, and
    // without this return a finished answer would be followed by a failure.
    if (!state_.isSending && answerBuffer_.isEmpty()) {
        return;
    }
    if (!answerBuffer_.isEmpty()) {
        markUserMessageSent();
        // No "done" came: the answer was cut short.
        settleBufferedAnswer(MessageStatus::failed);
        persistMessages();
        return;
    }
    // The stream closed without a single piece of text, so the question is what failed.
    failStreaming(std::nullopt);
}

} // namespace ask
