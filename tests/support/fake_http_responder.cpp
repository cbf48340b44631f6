/*
 * Writes one HTTP/1.1 reply to a socket, whole, after a delay or in pieces, with state_ guarding
 * the order of calls. send() goes from Idle to Done, by way of Delayed when a delay is set; the
 * begin functions lead to Streaming, where write() works until end(). writeHead() emits started,
 * finish() emits finished, and clientGone reports a disconnect that comes before the reply is
 * done. The socket may be destroyed first, so it is held in a QPointer and checked before it is
 * written to or closed.
 */
#include "fake_http_responder.h"

#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTimer>

// Defined outside the unnamed namespace because fake_http_server.cpp declares the same category
// and logs to it.
Q_LOGGING_CATEGORY(lcFakeHttp, "fake.http")

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 416:
        return "Range Not Satisfiable";
    case 422:
        return "Unprocessable Content";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    // Any other status still gets a valid status line: 418 goes out as "HTTP/1.1 418 Status".
    default:
        return "Status";
    }
}

bool hasHeader(const FakeHttpHeaders& headers, QByteArrayView name) {
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

FakeHttpResponder::FakeHttpResponder(QTcpSocket* socket, FakeHttpRequest request, bool keepAlive,
                                     QObject* parent)
    : QObject(parent), socket_(socket), request_(std::move(request)), keepAlive_(keepAlive) {
    connect(socket, &QTcpSocket::disconnected, this, &FakeHttpResponder::onSocketDisconnected);
}

bool FakeHttpResponder::isOpen() const {
    return state_ != State::Done && socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

qint64 FakeHttpResponder::pendingBytes() const {
    return socket_ ? socket_->bytesToWrite() : 0;
}

void FakeHttpResponder::send(const FakeHttpReply& reply) {
    if (state_ != State::Idle) {
        qCWarning(lcFakeHttp) << "reply already started for" << request_.path;
        return;
    }
    if (reply.delay.count() > 0) {
        state_ = State::Delayed;
        // The copy drops the delay so that the second send() writes at once instead of starting
        // another timer. With this as the timer's context, nothing runs once the responder is
        // destroyed.
        FakeHttpReply now = reply;
        now.delay = {};
        QTimer::singleShot(reply.delay, this, [this, now] {
            // An abort(), breakOff() or disconnect during the wait has set Done, and the reply is
            // dropped. Otherwise Idle must be restored first, because send() refuses any other
            // state.
            if (state_ == State::Delayed) {
                state_ = State::Idle;
                send(now);
            }
        });
        return;
    }
    const QByteArray framing = "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    writeHead(reply.status, reply.headers, framing);
    // A reply to HEAD keeps the Content-Length of the body it leaves out.
    if (socket_ && request_.method != "HEAD") {
        socket_->write(reply.body);
    }
    finish();
}

void FakeHttpResponder::begin(int status, const FakeHttpHeaders& headers) {
    if (state_ != State::Idle) {
        qCWarning(lcFakeHttp) << "reply already started for" << request_.path;
        return;
    }
    writeHead(status, headers, "Transfer-Encoding: chunked\r\n");
    state_ = State::Streaming;
}

void FakeHttpResponder::beginWithLength(int status, qint64 contentLength,
                                        const FakeHttpHeaders& headers) {
    if (state_ != State::Idle) {
        qCWarning(lcFakeHttp) << "reply already started for" << request_.path;
        return;
    }
    writeHead(status, headers, "Content-Length: " + QByteArray::number(contentLength) + "\r\n");
    state_ = State::Streaming;
    // Makes write() send bare bytes and end() send no last chunk, since the client counts the body
    // by Content-Length.
    sized_ = true;
}

void FakeHttpResponder::beginEventStream(int status, const FakeHttpHeaders& headers) {
    FakeHttpHeaders all = headers;
    if (!hasHeader(all, "Content-Type")) {
        all.emplaceBack("Content-Type", "text/event-stream");
    }
    if (!hasHeader(all, "Cache-Control")) {
        all.emplaceBack("Cache-Control", "no-cache");
    }
    begin(status, all);
}

void FakeHttpResponder::write(const QByteArray& chunk) {
    if (state_ != State::Streaming || chunk.isEmpty() || !socket_) {
        return; // an empty chunk would end the body
    }
    if (request_.method == "HEAD") {
        return;
    }
    if (sized_) {
        socket_->write(chunk);
    } else {
        // Chunk sizes are hexadecimal: 26 bytes go out as 1a, CRLF, the data, CRLF.
        socket_->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
    }
}

void FakeHttpResponder::writeEvent(const QByteArray& data, const QByteArray& event) {
    QByteArray text;
    if (!event.isEmpty()) {
        text += "event: " + event + "\n";
    }
    // Data "a\nb" with event "msg" gives "event: msg", "data: a", "data: b" and the blank line
    // that ends the event. Empty data still gives one "data: " line. All of it goes out in a
    // single write().
    for (const QByteArray& line : data.split('\n')) {
        text += "data: " + line + "\n";
    }
    write(text + "\n");
}

void FakeHttpResponder::end() {
    if (state_ != State::Streaming) {
        return;
    }
    if (socket_ && request_.method != "HEAD" && !sized_) {
        socket_->write("0\r\n\r\n");
    }
    finish();
}

void FakeHttpResponder::abort() {
    if (state_ == State::Done) {
        return;
    }
    // Done is set before the socket is touched, because abort() can emit disconnected right away
    // and onSocketDisconnected() would then report clientGone for a close made here. finished is
    // not emitted either.
    state_ = State::Done;
    if (socket_) {
        socket_->abort();
    }
}

void FakeHttpResponder::breakOff() {
    if (state_ == State::Done) {
        return;
    }
    state_ = State::Done;
    if (socket_) {
        // Everything written still goes out, then the connection closes: the client sees
        // exactly a short body.
        socket_->disconnectFromHost();
    }
}

void FakeHttpResponder::writeHead(int status, const FakeHttpHeaders& headers,
                                  const QByteArray& framing) {
    if (!socket_) {
        return;
    }
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(status) + " " + reasonPhrase(status) + "\r\n";
    // Framing and Connection lines are added below, so a handler's own copies of them would go out
    // as duplicates.
    for (const auto& [name, value] : headers) {
        head += name + ": " + value + "\r\n";
    }
    head += framing;
    head += keepAlive_ ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    head += "\r\n";
    socket_->write(head);
    emit started(status);
}

void FakeHttpResponder::finish() {
    // The state changes before the signal, so slots already see isFinished() as true.
    // HttpConnection waits for finished to go on to its next request.
    state_ = State::Done;
    emit finished();
}

void FakeHttpResponder::onSocketDisconnected() {
    if (state_ == State::Done) {
        return;
    }
    state_ = State::Done;
    emit clientGone();
}
