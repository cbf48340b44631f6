/*
 * Turns the server-sent events of one assistant answer into chunks, one for each next(). The
 * handle and a running pull share one State, so a pull that is suspended when the handle goes away
 * still has its event stream and sees the cancelled flag. Events the parser gives nothing for are
 * passed over, and an exception from the parser ends the answer as an error chunk.
 */
#include "features/ask/data/datasources/ask_answer_stream.h"

#include "base_repositories/api/server_sent_event_stream.h"
#include "core/network/exception_handler.h"
#include "features/ask/data/datasources/ask_sse_parser.h"

namespace ask {

struct AskAnswerStream::State {
    // None for an empty slug.
    std::unique_ptr<ServerSentEventStream> events;
    // Set when the empty-slug error is handed out, so that the following pull ends the stream
    // instead of repeating it.
    bool slugErrorGiven = false;
    bool cancelled = false;
};

namespace {

QCoro::Task<std::optional<AskStreamChunk>>
pullAskAnswerChunk(std::shared_ptr<AskAnswerStream::State> state) {
    if (state->cancelled) {
        co_return std::nullopt;
    }
    if (!state->events) {
        if (state->slugErrorGiven) {
            co_return std::nullopt;
        }
        state->slugErrorGiven = true;
        co_return AskStreamChunk::failure(QString::fromLatin1(AskAnswerStream::slugCannotBeEmpty));
    }
    while (true) {
        QCoro::Task<ServerSentEventStream::Item> pull = state->events->next();
        const ServerSentEventStream::Item item = co_await pull;
        // cancel() may have run while this pull was suspended; an item that arrives all the same
        // is dropped.
        if (state->cancelled) {
            co_return std::nullopt;
        }
        switch (item.kind) {
        case ServerSentEventStream::Item::Kind::end:
            co_return std::nullopt;
        case ServerSentEventStream::Item::Kind::failure:
            co_return AskStreamChunk::failure(item.failureText);
        case ServerSentEventStream::Item::Kind::event:
            break;
        }
        std::optional<AskStreamChunk> chunk;
        try {
            chunk = AskSseParser::parseEvent(item.event.name, item.event.data);
        } catch (...) {
            state->events->finish();
            co_return AskStreamChunk::failure(
                ExceptionHandler::handleException(std::current_exception()));
        }
        // Returning none here would look like the end of the stream to the caller, so the loop
        // waits for the next event.
        if (!chunk) {
            continue;
        }
        if (chunk->kind == AskStreamEventKind::done) {
            // Whatever follows the answer is not read.
            state->events->finish();
        }
        co_return chunk;
    }
}

} // namespace

AskAnswerStream::AskAnswerStream(BaseAPIService& service, const QString& slug, QJsonObject body)
    : body_(std::move(body)), state_(std::make_shared<State>()) {
    if (!slug.isEmpty()) {
        // An answer ends with its "done" (or its failure): a body that stops before was cut.
        state_->events = std::make_unique<ServerSentEventStream>(
            service, QString::fromLatin1(askPath), body_,
            QStringList{QStringLiteral("done"), QStringLiteral("error")});
    }
}

AskAnswerStream::~AskAnswerStream() {
    cancel();
}

QCoro::Task<std::optional<AskStreamChunk>> AskAnswerStream::next() {
    // The pull gets its own reference to the state; nothing below reads the handle again.
    QCoro::Task<std::optional<AskStreamChunk>> pull = pullAskAnswerChunk(state_);
    co_return co_await pull;
}

void AskAnswerStream::cancel() {
    // Set before the events are cancelled, so that a pull resumed by that call already finds the
    // flag.
    state_->cancelled = true;
    if (state_->events) {
        state_->events->cancel();
    }
}

} // namespace ask
