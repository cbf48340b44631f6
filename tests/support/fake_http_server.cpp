/*
 * Accepts TCP connections, parses HTTP requests off each and answers them from a table of routes.
 * An HttpConnection buffers bytes and runs them through a state machine; a complete request goes
 * to FakeHttpServer::dispatch(), which matches a route, records the request, creates the responder
 * and calls the handler. While a reply is pending the connection keeps buffering but parses
 * nothing. The server owns the connections, each connection owns its socket and responder, and a
 * disconnect deletes the connection along with both.
 */
#include "fake_http_server.h"

#include "port_hold.h"

#include "fake_http_responder.h"

#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(lcFakeHttp)

namespace {

constexpr qsizetype kMaxHeadSize = 64 * 1024;

// Reads requests off one connection, one at a time: the next request is parsed only once
// the reply to the previous one is finished, so replies keep the order of requests.
class HttpConnection : public QObject {
public:
    using Dispatch =
        std::function<FakeHttpResponder*(QTcpSocket*, FakeHttpRequest, bool, QObject*)>;

    HttpConnection(QTcpSocket* socket, Dispatch dispatch, QObject* parent)
        : QObject(parent), socket_(socket), dispatch_(std::move(dispatch)) {
        // Owning the socket means that the deleteLater() below frees it too, and QPointers to it
        // turn null.
        socket_->setParent(this);
        // Streamed replies write small chunks that must go out at once.
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::readMore);
        connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    }

private:
    enum class State { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailers };

    void readMore() {
        buffer_ += socket_->readAll();
        process();
    }

    void process() {
        // One read may hold several requests or only part of one. The loop runs until bytes run
        // out, a reply is pending or the connection is closing; what is left stays in buffer_.
        while (!responder_ && !closing_) {
            if (!step()) {
                return;
            }
        }
    }

    // Consumes what it can of the buffer; false when more bytes are needed.
    bool step() {
        switch (state_) {
        case State::Head: {
            const qsizetype end = buffer_.indexOf("\r\n\r\n");
            if (end < 0) {
                if (buffer_.size() > kMaxHeadSize) {
                    fail(431);
                }
                return false;
            }
            const QByteArray head = buffer_.left(end);
            buffer_.remove(0, end + 4);
            return parseHead(head);
        }
        case State::Body: {
            // With a Content-Length of 10 and 4 bytes here, 4 are taken, remaining_ becomes 6 and
            // the rest is awaited. Bytes beyond the body stay buffered for the next request.
            const qsizetype take = qMin<qsizetype>(remaining_, buffer_.size());
            request_.body += buffer_.left(take);
            buffer_.remove(0, take);
            remaining_ -= take;
            if (remaining_ > 0) {
                return false;
            }
            finishRequest();
            return true;
        }
        case State::ChunkSize: {
            const qsizetype end = buffer_.indexOf("\r\n");
            if (end < 0) {
                return false;
            }
            // A size line may carry extensions after ';': 1a;x=1 gives 1a, which is 26 bytes.
            const QByteArray line = buffer_.left(end).split(';').first().trimmed();
            buffer_.remove(0, end + 2);
            bool ok = false;
            remaining_ = line.toLongLong(&ok, 16);
            if (!ok || remaining_ < 0) {
                fail(400);
                return false;
            }
            state_ = remaining_ == 0 ? State::Trailers : State::ChunkData;
            return true;
        }
        case State::ChunkData: {
            const qsizetype take = qMin<qsizetype>(remaining_, buffer_.size());
            request_.body += buffer_.left(take);
            buffer_.remove(0, take);
            remaining_ -= take;
            if (remaining_ > 0) {
                return false;
            }
            state_ = State::ChunkEnd;
            return true;
        }
        case State::ChunkEnd:
            // The CRLF after the chunk data can be split across two reads, so both bytes must have
            // arrived before they are dropped.
            if (buffer_.size() < 2) {
                return false;
            }
            buffer_.remove(0, 2);
            state_ = State::ChunkSize;
            return true;
        case State::Trailers: {
            const qsizetype end = buffer_.indexOf("\r\n");
            if (end < 0) {
                return false;
            }
            // Trailer lines are read and discarded until an empty one ends the request. When the
            // zero chunk is followed directly by a CRLF, that CRLF is the empty line.
            const bool last = end == 0;
            buffer_.remove(0, end + 2);
            if (last) {
                finishRequest();
            }
            return true;
        }
        }
        return false;
    }

    bool parseHead(const QByteArray& head) {
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
            fail(400);
            return false;
        }
        request_ = FakeHttpRequest();
        request_.method = requestLine[0].toUpper();
        QByteArray target = requestLine[1];
        if (!target.startsWith('/')) {
            // absolute form: keep only the path and query
            const QUrl url = QUrl::fromEncoded(target);
            target = url.path(QUrl::FullyEncoded).toUtf8();
            if (url.hasQuery()) {
                target += "?" + url.query(QUrl::FullyEncoded).toUtf8();
            }
        }
        const qsizetype question = target.indexOf('?');
        const QByteArray rawPath = question < 0 ? target : target.left(question);
        request_.rawPath = QString::fromUtf8(rawPath);
        // match() works on rawPath instead, where an encoded slash cannot be mistaken for a
        // separator.
        request_.path = QUrl::fromPercentEncoding(rawPath);
        if (question >= 0) {
            request_.query = QUrlQuery(QString::fromUtf8(target.mid(question + 1)));
        }
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) {
                continue;
            }
            request_.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }

        const QByteArray connection = request_.header("Connection").toLower();
        // HTTP/1.1 keeps the connection open unless told to close it; HTTP/1.0 closes unless asked
        // to keep it alive.
        keepAlive_ = requestLine[2] == "HTTP/1.1" ? !connection.contains("close")
                                                  : connection.contains("keep-alive");
        // A client that sends this may hold its body back until it sees the 100 line.
        if (request_.header("Expect").toLower() == "100-continue") {
            socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
        }
        // Tested before Content-Length, so a length sent along with chunked encoding is ignored.
        if (request_.header("Transfer-Encoding").toLower().contains("chunked")) {
            state_ = State::ChunkSize;
            return true;
        }
        bool ok = true;
        const QByteArray length = request_.header("Content-Length");
        remaining_ = length.isEmpty() ? 0 : length.toLongLong(&ok);
        if (!ok || remaining_ < 0) {
            fail(400);
            return false;
        }
        if (remaining_ > 0) {
            state_ = State::Body;
        } else {
            finishRequest();
        }
        return true;
    }

    void finishRequest() {
        state_ = State::Head;
        FakeHttpResponder* responder = dispatch_(socket_, std::move(request_), keepAlive_, this);
        request_ = FakeHttpRequest();
        // A handler that answered at once emitted finished before anything here was connected to
        // it, so the clean-up is called directly and process() goes on with the buffer. Otherwise
        // responder_ holds process() back until finished arrives.
        if (responder->isFinished()) {
            afterReply(responder);
            return;
        }
        responder_ = responder;
        connect(responder, &FakeHttpResponder::finished, this, [this, responder] {
            afterReply(responder);
            // Read on outside the call that finished the reply, so the next handler does not
            // run inside the test's own call.
            QMetaObject::invokeMethod(
                this, [this] { process(); }, Qt::QueuedConnection);
        });
    }

    void afterReply(FakeHttpResponder* responder) {
        // Deletion is deferred because this can run inside the responder's own finished signal.
        responder->deleteLater();
        responder_ = nullptr;
        if (!keepAlive_) {
            closing_ = true;
            socket_->disconnectFromHost();
        }
    }

    // Answers without a responder, so a malformed request is neither recorded nor announced by
    // requestReceived. closing_ stops further parsing, as it is unknown where the next request
    // would start.
    void fail(int status) {
        qCWarning(lcFakeHttp) << "malformed request, answering" << status;
        socket_->write("HTTP/1.1 " + QByteArray::number(status) +
                       " Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        closing_ = true;
        socket_->disconnectFromHost();
    }

    QTcpSocket* socket_;
    Dispatch dispatch_;
    QByteArray buffer_;
    State state_ = State::Head;
    FakeHttpRequest request_;
    qint64 remaining_ = 0;
    bool keepAlive_ = true;
    bool closing_ = false;
    QPointer<FakeHttpResponder> responder_;
};

// The leading slash gives an empty first segment: /chat/a becomes "", "chat", "a". Routes and
// requests are split alike, so these line up, and a trailing slash counts as one more segment.
QStringList splitPath(const QString& path) {
    return path.split(u'/');
}

} // namespace

FakeHttpServer::FakeHttpServer(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &FakeHttpServer::acceptConnections);
}

FakeHttpServer::~FakeHttpServer() = default;

bool FakeHttpServer::listen(const QHostAddress& address, quint16 port) {
    error_.clear();
    // A negative descriptor means failure. When error_ stays empty, errorString() falls back to
    // the text of QTcpServer.
    const qintptr fd = listenSharingPort(address, port, &error_);
    return fd >= 0 && server_->setSocketDescriptor(fd);
}

void FakeHttpServer::close() {
    server_->close();
    dropAllConnections();
}

bool FakeHttpServer::isListening() const {
    return server_->isListening();
}

quint16 FakeHttpServer::port() const {
    return server_->serverPort();
}

QString FakeHttpServer::errorString() const {
    return error_.isEmpty() ? server_->errorString() : error_;
}

void FakeHttpServer::on(const QByteArray& method, const QString& path, Handler handler) {
    // Plain handlers are stored as deferred ones, so dispatch() deals with one kind only. A delay
    // in the reply still works because send() handles it.
    onDeferred(method, path,
               [handler = std::move(handler)](const FakeHttpRequest& request,
                                              FakeHttpResponder* responder) {
                   responder->send(handler(request));
               });
}

void FakeHttpServer::onDeferred(const QByteArray& method, const QString& path,
                                DeferredHandler handler) {
    routes_.push_back({method.toUpper(), splitPath(path), std::move(handler)});
}

QList<FakeHttpRequest> FakeHttpServer::requestsTo(const QString& path,
                                                  const QByteArray& method) const {
    QList<FakeHttpRequest> found;
    for (const FakeHttpRequest& request : requests_) {
        if (request.path == path && (method.isEmpty() || request.method == method.toUpper())) {
            found.append(request);
        }
    }
    return found;
}

void FakeHttpServer::clearRequests() {
    requests_.clear();
}

int FakeHttpServer::openConnectionCount() const {
    int count = 0;
    for (const QPointer<QTcpSocket>& socket : sockets_) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            ++count;
        }
    }
    return count;
}

void FakeHttpServer::dropAllConnections() {
    // abort() can run slots that call back into the server, so the loop walks a list already taken
    // out of sockets_.
    const QList<QPointer<QTcpSocket>> sockets = std::exchange(sockets_, {});
    for (const QPointer<QTcpSocket>& socket : sockets) {
        if (socket) {
            socket->abort();
        }
    }
}

void FakeHttpServer::acceptConnections() {
    // Sockets deleted since the last call have left null pointers; removing them keeps the list
    // from growing.
    sockets_.removeAll(nullptr);
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        sockets_.append(socket);
        new HttpConnection(
            socket,
            [this](QTcpSocket* s, FakeHttpRequest request, bool keepAlive, QObject* owner) {
                return dispatch(s, std::move(request), keepAlive, owner);
            },
            this);
    }
}

FakeHttpResponder* FakeHttpServer::dispatch(QTcpSocket* socket, FakeHttpRequest request,
                                            bool keepAlive, QObject* owner) {
    request.peerAddress = socket->peerAddress();
    // A copy: the handler may register routes, which moves the stored ones.
    const Route* route = match(request);
    const DeferredHandler handler = route ? route->handler : DeferredHandler();
    // match() has filled in params by now, so the recorded request, the signal and the handler all
    // see them.
    requests_.append(request);
    emit requestReceived(request);

    auto* responder = new FakeHttpResponder(socket, std::move(request), keepAlive, owner);
    // Connected before the handler runs, because one that answers at once emits started inside
    // that call.
    connect(responder, &FakeHttpResponder::started, this,
            [this, responder](int status) { emit requestServed(responder->request(), status); });
    if (handler) {
        // The handler gets the responder's own request, so the reference stays valid for as long
        // as the responder lives, even after dispatch() returns.
        handler(responder->request(), responder);
    } else {
        responder->send(FakeHttpReply::notFound());
    }
    return responder;
}

const FakeHttpServer::Route* FakeHttpServer::match(FakeHttpRequest& request) const {
    // Split first and decode each segment afterwards: /files/a%2Fb matches /files/{name} with name
    // a/b, while decoding first would give one segment too many.
    const QStringList segments = splitPath(request.rawPath);
    for (auto route = routes_.rbegin(); route != routes_.rend(); ++route) {
        if ((route->method != "*" && route->method != request.method) ||
            route->segments.size() != segments.size()) {
            continue;
        }
        // Collected separately for each route, so a candidate that fails halfway leaves nothing in
        // request.params.
        QHash<QString, QString> params;
        bool matches = true;
        for (qsizetype i = 0; i < segments.size() && matches; ++i) {
            const QString& pattern = route->segments[i];
            const QString value = QUrl::fromPercentEncoding(segments[i].toUtf8());
            if (pattern.size() > 2 && pattern.startsWith(u'{') && pattern.endsWith(u'}')) {
                params.insert(pattern.mid(1, pattern.size() - 2), value);
                // A parameter cannot be empty: /chat//messages does not match
                // /chat/{slug}/messages.
                matches = !value.isEmpty();
            } else {
                matches = pattern == value;
            }
        }
        if (matches) {
            request.params = params;
            return &*route;
        }
    }
    return nullptr;
}
