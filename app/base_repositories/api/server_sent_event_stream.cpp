/*
 * Turns the body of one streamed POST into items, one for each next(). A pull first hands out the
 * queued events and reads more bytes into the framer only when the queue is empty. The handle and
 * a running pull share the state, so a pull waiting on the network outlives the handle. After a
 * wait the pull checks the flags that cancel() and finish() set meanwhile. One next() has to
 * complete before the following one is called, since they share the queue and the body.
 */
#include "base_repositories/api/server_sent_event_stream.h"

#include "base_repositories/api/base_api_repo.h"
#include "base_repositories/api/cancel_token.h"
#include "base_repositories/api/http_byte_stream.h"
#include "base_repositories/api/http_request_error.h"
#include "core/network/exception_handler.h"

struct ServerSentEventStream::State {
    State(BaseAPIService& service, QString requestPath, QJsonObject requestBody, QStringList ends)
        : repo(service), path(std::move(requestPath)), body(std::move(requestBody)),
          endEvents(std::move(ends)), token(std::make_shared<CancelToken>()) {}

    // May run more than once: a later call finds the token cancelled and the stream gone. Normal
    // ends and failures pass through here too.
    void end() {
        ended = true;
        if (!token->isCancelled()) {
            token->cancel();
        }
        if (stream) {
            stream->cancel();
            stream.reset();
        }
    }

    BaseAPIRepo repo;
    QString path;
    QJsonObject body;
    QStringList endEvents;
    std::shared_ptr<CancelToken> token;
    std::shared_ptr<HttpByteStream> stream;
    ServerSentEventFramer framer;
    QList<ServerSentEvent> events;
    // Index in `events` of the next event to hand out.
    qsizetype nextEvent = 0;
    qint64 bytesRead = 0;
    bool started = false;
    bool bodyEnded = false;
    // Set when an event named in `endEvents` is handed out; it decides whether the end of the body
    // counts as complete.
    bool endEventCame = false;
    bool ended = false;
    // Set by cancel(), so that a pull waking from its wait ends without a failure.
    bool cancelled = false;
};

namespace {

using SseItem = ServerSentEventStream::Item;

SseItem sseEndItem() {
    return SseItem{};
}

SseItem sseFailureItem(QString text) {
    SseItem item;
    item.kind = SseItem::Kind::failure;
    item.failureText = std::move(text);
    return item;
}

// A refused status gives its fixed text: the reply body is a stream, never read for a
// message. A body that stops short, after the head came, is a connection fault.
QString sseStreamFailureText(const HttpRequestError& error, bool inBody) {
    if (error.kind() == HttpErrorKind::BadResponse && error.response()) {
        HttpResponse head = *error.response();
        head.data = QJsonValue();
        head.body.clear();
        const HttpRequestError refused(error.kind(), error.request(), error.message(),
                                       error.underlying(), head);
        return ExceptionHandler::handleException(refused);
    }
    // Before the body is open, an Unknown error still gets its text from the general handler.
    if (inBody && error.kind() == HttpErrorKind::Unknown) {
        return QString::fromLatin1(ExceptionHandler::checkInternet);
    }
    return ExceptionHandler::handleException(error);
}

// Takes the shared pointer by value so that the coroutine frame holds its own share. With a
// reference to the handle's pointer, dropping the handle during a wait would leave `s` dangling.
QCoro::Task<SseItem> pullServerSentEvent(std::shared_ptr<ServerSentEventStream::State> state) {
    ServerSentEventStream::State& s = *state;
    if (s.ended) {
        co_return sseEndItem();
    }
    try {
        if (!s.started) {
            // Raised before the wait, so a cancel() during the request goes to the token.
            s.started = true;
            QCoro::Task<HttpResponse> request = s.repo.postStream(s.path, s.token, s.body);
            const HttpResponse response = co_await request;
            // A cancel() during the wait found no stream to abort, so the flag is checked before
            // the body is kept.
            if (s.cancelled) {
                s.end();
                co_return sseEndItem();
            }
            if (!response.stream) {
                s.end();
                co_return sseFailureItem(
                    QString::fromLatin1(ServerSentEventStream::emptyResponseStream));
            }
            s.stream = response.stream;
        }
        while (true) {
            if (s.nextEvent < s.events.size()) {
                SseItem item;
                item.kind = SseItem::Kind::event;
                item.event = s.events[s.nextEvent++];
                if (item.event.name && s.endEvents.contains(*item.event.name)) {
                    s.endEventCame = true;
                }
                co_return item;
            }
            s.events.resize(0);
            s.nextEvent = 0;
            // Looked at only when the queue is empty, so the events framed before the malformed
            // text go out first.
            if (s.framer.failed()) {
                throw ServerSentEventDecodeError();
            }
            if (s.bodyEnded) {
                s.end();
                // With `endEvents` set, a body of no bytes gives the empty-response text, while a
                // body holding one unnamed event gives that event and then the connection text.
                if (s.bytesRead == 0) {
                    co_return sseFailureItem(
                        QString::fromLatin1(ServerSentEventStream::emptyResponseStream));
                }
                if (!s.endEvents.isEmpty() && !s.endEventCame) {
                    co_return sseFailureItem(QString::fromLatin1(ExceptionHandler::checkInternet));
                }
                co_return sseEndItem();
            }
            // This share keeps the body alive during the read, as finish() may reset `s.stream`
            // meanwhile.
            const std::shared_ptr<HttpByteStream> body = s.stream;
            QCoro::Task<std::optional<QByteArray>> read = body->next();
            const std::optional<QByteArray> bytes = co_await read;
            // `ended` covers a finish() during the wait, which does not set `cancelled`.
            if (s.cancelled || s.ended) {
                s.end();
                co_return sseEndItem();
            }
            if (!bytes) {
                // The loop goes round again, so an event completed by the framer's finish() is
                // handed out before the end is judged.
                s.bodyEnded = true;
                s.framer.finish(s.events);
            } else {
                s.bytesRead += bytes->size();
                s.framer.feed(*bytes, s.events);
            }
        }
    } catch (const HttpRequestError& error) {
        const bool wasCancelled = s.cancelled;
        // Has to be read before end() resets the stream.
        const bool inBody = s.stream != nullptr;
        s.end();
        if (wasCancelled) {
            co_return sseEndItem();
        }
        co_return sseFailureItem(sseStreamFailureText(error, inBody));
    } catch (...) {
        // The decode error thrown above lands here.
        const std::exception_ptr error = std::current_exception();
        const bool wasCancelled = s.cancelled;
        s.end();
        if (wasCancelled) {
            co_return sseEndItem();
        }
        co_return sseFailureItem(ExceptionHandler::handleException(error));
    }
}

} // namespace

ServerSentEventStream::ServerSentEventStream(BaseAPIService& service, QString path,
                                             QJsonObject body, QStringList endEvents)
    : state_(std::make_shared<State>(service, std::move(path), std::move(body),
                                     std::move(endEvents))) {
}

ServerSentEventStream::~ServerSentEventStream() {
    cancel();
}

QCoro::Task<ServerSentEventStream::Item> ServerSentEventStream::next() {
    QCoro::Task<Item> pull = pullServerSentEvent(state_);
    co_return co_await pull;
}

void ServerSentEventStream::cancel() {
    if (state_->ended) {
        return;
    }
    state_->cancelled = true;
    // Nothing has gone out yet, so marking the state ended is enough: the first next() gives `end`
    // and sends nothing.
    if (!state_->started) {
        state_->ended = true;
        return;
    }
    // The state is not ended here; a waiting pull does that itself once it wakes.
    state_->token->cancel();
    if (state_->stream) {
        state_->stream->cancel();
    }
}

void ServerSentEventStream::finish() {
    // Before the first next() this also keeps the request from going out.
    state_->end();
}

const QJsonObject& ServerSentEventStream::body() const {
    return state_->body;
}
