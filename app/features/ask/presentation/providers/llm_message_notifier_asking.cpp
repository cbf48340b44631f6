/*
 * Sends a question and types out the streamed answer. sendMessage shows the question with a
 * thinking indicator and starts the stream, from which listen pulls chunks. Their text gathers in
 * pendingText_, and a timer moves it piece by piece into the answer message. A completion waits in
 * pendingDone_ until that text is used up, and then gives the answer its final id. Abandoning a
 * stream raises streamGeneration_, which shuts out whatever still arrives from it.
 */
#include "core/logging/exception_text.h"
#include "features/ai_api/data/datasources/llm_answer_stream.h"
#include "features/ask/domain/repositories/llm_repository.h"
#include "features/ask/presentation/providers/llm_message_notifier.h"
#include "features/attachment/domain/build_optimistic_attachments.h"

namespace ask {

namespace {

// The first half of a surrogate pair; text cut right after it would end in a broken character.
bool llmIsHighSurrogate(QChar unit) {
    return unit.unicode() >= 0xD800 && unit.unicode() <= 0xDBFF;
}

QList<Attachment> llmAttachmentsOf(const LlmStreamChunk& chunk) {
    QList<Attachment> attachments;
    attachments.reserve(chunk.attachments.size());
    for (const AttachmentModel& model : chunk.attachments) {
        attachments.append(model);
    }
    return attachments;
}

} // namespace

// Takes an eighth of the pending text, rounded up and held between 2 and 8, so a long backlog is
// typed faster than a short one: 3 units give 2, 20 give 3, and 57 or more give 8.
qsizetype LlmMessageNotifier::revealCount(const QString& pending) {
    const qsizetype n = pending.size();
    // Two units or fewer go out whole, which also keeps a final surrogate pair together; an empty
    // text gives 0.
    if (n <= 2) {
        return n;
    }
    qsizetype k = std::clamp<qsizetype>((n + 7) / 8, 2, 8);
    // The cut would split a pair, so its second half comes along: a step of 8 can become 9.
    if (k < n && llmIsHighSurrogate(pending.at(k - 1))) {
        ++k;
    }
    return k;
}

// Null when no answer is streaming or its message has left the list. The pointer leads into
// state_, so treat it as good only until the next state change.
const ChatMessage* LlmMessageNotifier::streamingMessage() const {
    if (!state_.streamingMessageId) {
        return nullptr;
    }
    const MessageList& messages = state_.messages;
    // The answer is nearly always the last message.
    if (!messages.isEmpty() && messages.last().id == *state_.streamingMessageId) {
        return &messages.last();
    }
    const qsizetype at = messages.indexOf(*state_.streamingMessageId);
    return at < 0 ? nullptr : &messages[at];
}

// Takes out just the indicator that sendMessage added; others in the list stay.
QList<TypingIndicator> LlmMessageNotifier::indicatorsWithoutThinking() const {
    QList<TypingIndicator> indicators = state_.typingIndicators;
    const QString thinking = thinkingIndicatorId_;
    indicators.removeIf([&thinking](const TypingIndicator& t) { return t.id == thinking; });
    return indicators;
}

// ---- sending ------------------------------------------------------------------

void LlmMessageNotifier::sendMessage(const QString& text, std::optional<QString> model,
                                     std::optional<QStringList> uploadIds,
                                     std::optional<QList<UploadedFile>> attachmentPreviews) {
    if (disposed_ || state_.isSending) {
        return;
    }
    // Blank text is allowed only together with at least one upload.
    if (text.trimmed().isEmpty() && (!uploadIds || uploadIds->isEmpty())) {
        return;
    }
    // Comes before the generation is read, so the new listener gets the raised number and an older
    // one is left with a stale number.
    abortActiveStream();
    const int generation = streamGeneration_;

    ChatMessage question;
    question.id = localId("user_");
    question.conversationId = state_.sessionId.value_or(QString());
    question.senderId = QStringLiteral("current_user");
    question.senderName = QStringLiteral("You");
    question.content = text;
    question.type = MessageType::text;
    question.timestamp = time_.now();
    // Shown as sent at once; failStream turns it to failed if no answer text can be kept.
    question.status = MessageStatus::sent;
    question.isMe = true;
    if (attachmentPreviews) {
        question.attachments = buildOptimisticAttachments(*attachmentPreviews);
    }
    // Remembers the question's id as well as its input, because failStream marks the question by
    // it and retryLastSend cuts the list there.
    lastSend_ = LastSend{text, model, uploadIds, attachmentPreviews, question.id};

    const TypingIndicator indicator = TypingIndicator::thinking(
        state_.sessionId.value_or(QStringLiteral("new_chat")), time_.now());
    thinkingIndicatorId_ = indicator.id;

    MessageList messages = state_.messages;
    messages.insert(messages.size(), question);
    QList<TypingIndicator> indicators = state_.typingIndicators;
    indicators.append(indicator);
    // One update, so the listener sees question, indicator and flag together. isSending turns away
    // further sends and retries until this one is settled.
    update({.messages = std::move(messages),
            .typingIndicators = std::move(indicators),
            .isSending = true});

    // The prompt itself may hold personal data: only its length is logged.
    devLogAs<LlmMessageNotifier>(
        QStringLiteral("Streaming LLM prompt (%1 characters) (session: %2, model: %3)")
            .arg(text.size())
            .arg(state_.sessionId.value_or(QString()), model.value_or(QStringLiteral("default"))));

    stream_ = repository_->askLlmStream(configId_, model, text, state_.sessionId, uploadIds);
    // Not awaited. listen holds its own pointer to the stream, so abortActiveStream can release
    // stream_ while a pull is still waiting.
    QCoro::Task<void> listening = listen(stream_, generation);
    Q_UNUSED(listening);
    resetWatchdog();
}

QCoro::Task<void> LlmMessageNotifier::listen(std::shared_ptr<LlmAnswerStream> stream,
                                             int generation) {
    const LifetimeToken alive = guard_.token();
    try {
        while (true) {
            QCoro::Task<std::optional<LlmStreamChunk>> pulling = stream->next();
            const std::optional<LlmStreamChunk> chunk = co_await pulling;
            // The notifier may have been destroyed, disposed or given another question during the
            // pull. alive is tested first because the other two are members.
            if (!alive || disposed_ || generation != streamGeneration_) {
                co_return;
            }
            // The stream is over, but perhaps without a completion; finalizeStream tells the cases
            // apart.
            if (!chunk) {
                finalizeStream();
                co_return;
            }
            handleStreamChunk(*chunk, generation);
        }
    } catch (...) {
        const QString error = exceptionText(std::current_exception());
        if (alive) {
            devLogAs<LlmMessageNotifier>(QStringLiteral("LLM stream error: ") + error);
        }
        // An error from an abandoned stream is logged at most, since the state may already belong
        // to another question or session.
        if (alive && !disposed_ && generation == streamGeneration_) {
            stream->cancel();
            failStream(std::nullopt);
        }
    }
}

void LlmMessageNotifier::handleStreamChunk(const LlmStreamChunk& chunk, int generation) {
    if (disposed_ || generation != streamGeneration_) {
        return;
    }
    // Each accepted chunk, even one without text, shows that the stream still runs and restarts
    // the 30 second wait.
    resetWatchdog();
    switch (chunk.kind) {
    case LlmStreamEventKind::meta:
        applyMeta(chunk);
        break;
    case LlmStreamEventKind::delta: {
        // The first delta creates the answer message even if its text is empty. The text itself is
        // queued for the timer, not painted here.
        ensureStreamingMessage();
        const QString text = chunk.text.value_or(QString());
        if (streamingMessage() && !text.isEmpty()) {
            pendingText_ += text;
            startReveal();
        }
        break;
    }
    case LlmStreamEventKind::done:
        completeStreamingMessage(chunk);
        break;
    case LlmStreamEventKind::error:
        failStream(chunk.errorMessage);
        break;
    }
}

void LlmMessageNotifier::applyMeta(const LlmStreamChunk& chunk) {
    LlmMessageStateChanges changes;
    // Gives the question its server id. If that id is already listed, as when a copy came by
    // another way, nothing is renamed, which would leave two messages with one id.
    if (chunk.userMessageId && !chunk.userMessageId->isEmpty() &&
        state_.messages.indexOf(*chunk.userMessageId) < 0) {
        // Runs from the newest back, since the question just sent is the latest one under a local
        // id.
        for (qsizetype i = state_.messages.size() - 1; i >= 0; --i) {
            const ChatMessage& candidate = state_.messages[i];
            if (!candidate.isMe || !candidate.id.startsWith(QLatin1String("user_"))) {
                continue;
            }
            // Follows the rename, so that a later failure or retry still finds the question.
            if (lastSend_ && lastSend_->questionId == candidate.id) {
                lastSend_->questionId = *chunk.userMessageId;
            }
            MessageList messages = state_.messages;
            messages.replace(i, candidate.copyWith({.id = *chunk.userMessageId}));
            changes.messages = std::move(messages);
            break;
        }
    }
    // A chat that began without a session can take its id here, and the next sendMessage passes it
    // on.
    if (chunk.sessionId) {
        changes.sessionId = chunk.sessionId;
    }
    if (chunk.sessionTitle) {
        changes.sessionTitle = chunk.sessionTitle;
    }
    update(changes);
}

// Adds an empty answer on first need and does nothing while one is streaming. The delta path
// passes no arguments, so the shown session and the clock are used; a completion that came without
// any delta passes its own session and time.
void LlmMessageNotifier::ensureStreamingMessage(const std::optional<QString>& sessionId,
                                                const std::optional<QDateTime>& createdAt) {
    if (streamingMessage()) {
        return;
    }
    ChatMessage answer;
    answer.id = localId("ai_stream_");
    answer.conversationId = sessionId.value_or(state_.sessionId.value_or(QString()));
    answer.senderId = QStringLiteral("assistant");
    answer.senderName = QStringLiteral("AI Assistant");
    answer.type = MessageType::text;
    answer.timestamp = createdAt.value_or(time_.now());
    answer.status = MessageStatus::sending;
    MessageList messages = state_.messages;
    messages.insert(messages.size(), answer);
    // The thinking indicator goes in the same update that brings the answer, so the two are not
    // shown side by side.
    update({.messages = std::move(messages),
            .typingIndicators = indicatorsWithoutThinking(),
            .streamingMessageId = answer.id});
}

// ---- completion, end and failure ----------------------------------------------------

void LlmMessageNotifier::completeStreamingMessage(const LlmStreamChunk& chunk) {
    // From here on there is just text to type out, and that must not be taken for a stalled
    // stream.
    cancelWatchdog();
    const std::optional<QString> streamingId = state_.streamingMessageId;
    const QString content = chunk.content.value_or(QString());
    // The server's id comes first, then the id the answer was streamed under, and last a new local
    // one.
    const QString finalId = chunk.messageId && !chunk.messageId->isEmpty()
                                ? *chunk.messageId
                                : streamingId.value_or(localId("ai_"));
    const QList<Attachment> attachments = llmAttachmentsOf(chunk);

    if (streamingId && finalId != *streamingId && state_.messages.indexOf(finalId) >= 0) {
        // The socket's copy of the answer came first: it stays, the streamed one goes.
        resetReveal();
        devLogAs<LlmMessageNotifier>(
            QStringLiteral("LLM stream completed (mirror dedup, message: %1)").arg(finalId));
        MessageList messages = state_.messages;
        const QString dropped = *streamingId;
        messages.removeIf([&dropped](const ChatMessage& m) { return m.id == dropped; });
        LlmMessageStateChanges changes{.messages = std::move(messages),
                                       .typingIndicators = QList<TypingIndicator>{},
                                       .isSending = false,
                                       .clearStreamingMessageId = true};
        changes.sessionId = chunk.sessionId;
        update(changes);
        return;
    }
    // No delta came before the completion. If it has neither text nor attachments, or its message
    // is already listed, the state is settled and nothing is added. Otherwise an empty answer is
    // made, and its content is typed out like streamed text.
    if (!streamingId) {
        if ((content.isEmpty() && attachments.isEmpty()) || state_.messages.indexOf(finalId) >= 0) {
            resetReveal();
            LlmMessageStateChanges changes{.typingIndicators = QList<TypingIndicator>{},
                                           .isSending = false,
                                           .clearStreamingMessageId = true};
            changes.sessionId = chunk.sessionId;
            update(changes);
            return;
        }
        ensureStreamingMessage(chunk.sessionId, chunk.createdAt);
        update({.typingIndicators = QList<TypingIndicator>{}});
    }

    const ChatMessage* answer = streamingMessage();
    const QString shown = answer ? answer->content : QString();
    // Counts the text on screen and the text still queued. With "Hel" shown, "lo" queued and
    // "Hello!" as the final text, just "!" joins the queue.
    const QString received = shown + pendingText_;
    // A completion without content confirms the streamed text as it is.
    const QString complete = content.isEmpty() ? received : content;
    if (complete.startsWith(received)) {
        pendingText_ += complete.mid(received.size());
    } else if (complete.startsWith(shown)) {
        // The final text fits the screen but not the queue, so the queue is replaced: "Hel" shown,
        // "lo" queued and a final "Help" leave "p" to type.
        pendingText_ = complete.mid(shown.size());
    } else {
        // Neither prefix matches: the server's text replaces what was shown, at once.
        pendingText_.clear();
        if (answer) {
            const qsizetype at = state_.messages.indexOf(answer->id);
            MessageList messages = state_.messages;
            messages.replace(at, answer->copyWith({.content = complete}));
            update({.messages = std::move(messages)});
        }
    }
    // The answer keeps its streaming id while text is being typed, because streamingMessage finds
    // it by that id; applyPendingDone swaps it at the end.
    pendingDone_ = PendingDone{finalId, chunk.sessionId, chunk.createdAt, attachments};
    if (pendingText_.isEmpty()) {
        applyPendingDone();
    } else {
        startReveal();
    }
}

void LlmMessageNotifier::applyPendingDone() {
    stopReveal();
    // Taken out before the state changes, so the completion cannot be applied twice.
    const std::optional<PendingDone> done = std::exchange(pendingDone_, std::nullopt);
    const ChatMessage* answer = streamingMessage();
    if (!done || !answer) {
        return;
    }
    const qsizetype at = state_.messages.indexOf(answer->id);
    // Without a server time the answer keeps the one it was created with. The completion's
    // attachments replace those it had.
    ChatMessage settled =
        answer->copyWith({.id = done->messageId,
                          .timestamp = done->createdAt.value_or(answer->timestamp),
                          .status = MessageStatus::read,
                          .attachments = done->attachments});
    MessageList messages = state_.messages;
    messages.replace(at, std::move(settled));
    const std::optional<QString> sessionId = done->sessionId ? done->sessionId : state_.sessionId;
    devLogAs<LlmMessageNotifier>(
        QStringLiteral("LLM stream completed (typed out) (session: %1, message: %2)")
            .arg(sessionId.value_or(QString()), done->messageId));
    LlmMessageStateChanges changes{.messages = std::move(messages),
                                   .typingIndicators = QList<TypingIndicator>{},
                                   .isSending = false,
                                   .clearStreamingMessageId = true};
    changes.sessionId = done->sessionId;
    update(changes);
    // Comes after the update because it reads state_: the final id is set by then, and so is a
    // session id that came with the completion.
    cacheCurrentMessages();
}

void LlmMessageNotifier::finalizeStream() {
    cancelWatchdog();
    // The completion has arrived and is still being typed out; revealTick settles it when the
    // queue is empty.
    if (pendingDone_) {
        return;
    }
    // Shows the queued text before the answer is judged; an answer whose text was all still
    // waiting would otherwise count as empty.
    flushRevealNow();
    stopReveal();
    if (state_.streamingMessageId) {
        const ChatMessage* answer = streamingMessage();
        if (answer && !answer->content.isEmpty()) {
            const qsizetype at = state_.messages.indexOf(answer->id);
            MessageList messages = state_.messages;
            // No completion came: the answer was cut short.
            messages.replace(at, answer->copyWith({.status = MessageStatus::failed}));
            update({.messages = std::move(messages),
                    .typingIndicators = QList<TypingIndicator>{},
                    .isSending = false,
                    .clearStreamingMessageId = true});
        } else {
            // An answer message without text counts as no answer: failStream removes it and marks
            // the question as failed.
            failStream(std::nullopt);
        }
    } else if (state_.isSending) {
        update({.isSending = false});
    }
}

void LlmMessageNotifier::failStream(std::optional<QString> message) {
    cancelWatchdog();
    devLogAs<LlmMessageNotifier>(QStringLiteral("LLM stream failed: ") +
                                 message.value_or(QStringLiteral("no response")));
    // Queued text is dropped here, so the answer is kept only as far as it was typed out, whereas
    // finalizeStream shows the queue first.
    resetReveal();
    const ChatMessage* answer = streamingMessage();
    MessageList messages = state_.messages;
    const bool keepAnswer = answer && !answer->content.isEmpty();
    if (keepAnswer) {
        // Kept as far as it came, and marked as cut short.
        messages.replace(messages.indexOf(answer->id),
                         answer->copyWith({.status = MessageStatus::failed}));
    } else {
        if (answer) {
            const QString empty = answer->id;
            messages.removeIf([&empty](const ChatMessage& m) { return m.id == empty; });
        }
        // No answer text is left to carry the failure, so the question is marked instead. It may
        // be missing if the list has changed since.
        if (lastSend_) {
            const qsizetype at = messages.indexOf(lastSend_->questionId);
            if (at >= 0) {
                messages.replace(at, messages[at].copyWith({.status = MessageStatus::failed}));
            }
        }
    }
    LlmMessageStateChanges changes{.messages = std::move(messages),
                                   .typingIndicators = indicatorsWithoutThinking(),
                                   .isSending = false,
                                   .clearStreamingMessageId = true};
    changes.streamError = message;
    update(changes);
    if (keepAnswer) {
        cacheCurrentMessages();
    }
}

// ---- abandoning, the watchdog and stopping ------------------------------------------

void LlmMessageNotifier::abortActiveStream() {
    // Raised before the cancel, so a listener that the cancel wakes already finds its number
    // stale. The state is left as it is: the caller has to replace or settle it, unless the
    // notifier is being disposed.
    ++streamGeneration_;
    if (stream_) {
        stream_->cancel();
        stream_.reset();
    }
    cancelWatchdog();
    resetReveal();
}

// Starts the wait for the next chunk anew; the old timer is cancelled first, so one runs at a
// time.
void LlmMessageNotifier::resetWatchdog() {
    cancelWatchdog();
    const LifetimeToken alive = guard_.token();
    watchdog_ = time_.singleShot(watchdogMs, nullptr, [this, alive] {
        if (!alive || disposed_) {
            return;
        }
        // This timer has fired, so its id is cleared before the abort below would try to cancel
        // it.
        watchdog_ = 0;
        onStreamStalled();
    });
}

void LlmMessageNotifier::cancelWatchdog() {
    if (watchdog_ != 0) {
        time_.cancel(watchdog_);
        watchdog_ = 0;
    }
}

void LlmMessageNotifier::onStreamStalled() {
    devLogAs<LlmMessageNotifier>(QStringLiteral("LLM stream stalled — no data for 30s"));
    // Aborted first, so a chunk that arrives after all is ignored. The streaming id survives the
    // abort, and failStream needs it to find the answer.
    abortActiveStream();
    failStream(std::nullopt);
}

void LlmMessageNotifier::stopStreaming() {
    if (!state_.streamingMessageId && !state_.isSending) {
        return;
    }
    // Must come before the abort, which clears the queue: stopping keeps all the text received so
    // far.
    flushRevealNow();
    abortActiveStream();
    MessageList messages = state_.messages;
    if (const ChatMessage* answer = streamingMessage()) {
        const QString id = answer->id;
        // Stopping is the user's choice, so a partial answer becomes read rather than failed, and
        // an empty one is removed. The question keeps its status.
        if (answer->content.isEmpty()) {
            messages.removeIf([&id](const ChatMessage& m) { return m.id == id; });
        } else {
            messages.replace(messages.indexOf(id),
                             answer->copyWith({.status = MessageStatus::read}));
        }
    }
    update({.messages = std::move(messages),
            .typingIndicators = QList<TypingIndicator>{},
            .isSending = false,
            .clearStreamingMessageId = true});
    cacheCurrentMessages();
}

// ---- retrying ---------------------------------------------------------------------

void LlmMessageNotifier::retryLastSend() {
    if (state_.isSending || !lastSend_) {
        return;
    }
    const qsizetype at = state_.messages.indexOf(lastSend_->questionId);
    if (at >= 0) {
        // Keeps what stands before the question, since sendMessage adds it again. With the
        // question at index 4 of 6 messages, 0 to 3 stay, and the question and what followed it
        // go.
        MessageList messages(QList<MessageList::Item>(state_.messages.items().cbegin(),
                                                      state_.messages.items().cbegin() + at));
        update({.messages = std::move(messages)});
    } else {
        clearError();
    }
    devLogAs<LlmMessageNotifier>(QStringLiteral("Retrying last LLM send"));
    // A copy, because sendMessage takes the text by reference and overwrites lastSend_ while it
    // runs.
    const LastSend again = *lastSend_;
    sendMessage(again.text, again.model, again.uploadIds, again.previews);
}

void LlmMessageNotifier::retryMessage(const ChatMessage& failed) {
    if (state_.isSending) {
        return;
    }
    devLogAs<LlmMessageNotifier>(QStringLiteral("Retrying failed LLM message: ") + failed.id);
    MessageList messages = state_.messages;
    const QString id = failed.id;
    // Unlike retryLastSend, this removes the one message and leaves those after it; the question
    // comes back at the end under a new id.
    messages.removeIf([&id](const ChatMessage& m) { return m.id == id; });
    update({.messages = std::move(messages)});
    const std::optional<LastSend> last = lastSend_;
    sendMessage(failed.content, last ? last->model : std::nullopt,
                last ? last->uploadIds : std::nullopt, last ? last->previews : std::nullopt);
}

// ---- typing out ---------------------------------------------------------------------

void LlmMessageNotifier::startReveal() {
    // A running timer is left alone. Restarting it with each delta would put off the next tick,
    // and chunks arriving faster than 33 ms could hold the text back.
    if (revealTimer_ != 0 && time_.isActive(revealTimer_)) {
        return;
    }
    const LifetimeToken alive = guard_.token();
    revealTimer_ = time_.periodic(revealIntervalMs, nullptr, [this, alive] {
        if (alive) {
            revealTick();
        }
    });
}

void LlmMessageNotifier::stopReveal() {
    if (revealTimer_ != 0) {
        time_.cancel(revealTimer_);
        revealTimer_ = 0;
    }
}

// Forgets a waiting completion along with the text. A caller that wants the text kept has to call
// flushRevealNow first.
void LlmMessageNotifier::resetReveal() {
    stopReveal();
    pendingText_.clear();
    pendingDone_.reset();
}

void LlmMessageNotifier::revealTick() {
    // The answer was settled or dropped in the meantime, so leftover text has no message to go to.
    if (disposed_ || !state_.streamingMessageId) {
        resetReveal();
        return;
    }
    // The queue is used up. A waiting completion can now be applied; without one the timer stops,
    // and the next delta starts it again.
    if (pendingText_.isEmpty()) {
        if (pendingDone_) {
            applyPendingDone();
        } else {
            stopReveal();
        }
        return;
    }
    const qsizetype count = revealCount(pendingText_);
    const QString piece = pendingText_.left(count);
    pendingText_.remove(0, count);
    applyRevealedText(piece);
}

void LlmMessageNotifier::applyRevealedText(const QString& piece) {
    const ChatMessage* answer = streamingMessage();
    if (piece.isEmpty() || !answer) {
        return;
    }
    // Tries the last place before searching, as this runs on every tick that shows text.
    const qsizetype at = state_.messages.size() - 1 >= 0 && state_.messages.last().id == answer->id
                             ? state_.messages.size() - 1
                             : state_.messages.indexOf(answer->id);
    MessageList messages = state_.messages;
    messages.replace(at, answer->copyWith({.content = answer->content + piece}));
    update({.messages = std::move(messages)});
}

void LlmMessageNotifier::flushRevealNow() {
    if (pendingText_.isEmpty()) {
        return;
    }
    // Emptied before the text is painted, so it cannot be shown twice. The timer is not stopped
    // here; the callers see to that.
    const QString rest = std::exchange(pendingText_, QString());
    applyRevealedText(rest);
}

} // namespace ask
