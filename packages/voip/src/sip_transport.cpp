/*
 * Carries SIP messages over a single QWebSocket and passes its signals on as this class's own.
 * open() replaces the current socket with a new one; each incoming frame, text or binary, goes to
 * onFrame(), which parses it and then emits it, drops it or answers 400. send() goes the opposite
 * way and needs the connected state. The flag closing_ links close() to the later disconnected
 * signal, so that a requested close can be told from one by the peer.
 */
#include "sip_transport.h"

#include <QWebSocket>
#include <QWebSocketHandshakeOptions>

#include <utility>

SipTransport::SipTransport(QObject* parent) : QObject(parent) {
}

SipTransport::~SipTransport() {
    release();
}

void SipTransport::release() {
    if (!socket_)
        return;
    // The owner may go from a slot of this socket's own frame: QWebSocket reads on after the
    // emission, so it is deleted on the next turn of the event loop, not here.
    QWebSocket* socket = std::exchange(socket_, nullptr);
    // Cut before abort(), which can emit disconnected at once: an owner that is being destroyed
    // must not hear from a socket it gave up. Without a parent the socket also outlives this
    // object until deleteLater() takes effect.
    socket->disconnect(this);
    socket->setParent(nullptr);
    socket->abort();
    socket->deleteLater();
}

void SipTransport::open(const QUrl& url) {
    release();
    url_ = url;
    closing_ = false;
    socket_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    connect(socket_, &QWebSocket::connected, this, [this] {
        if (socket_->subprotocol() != QLatin1String("sip"))
            logLine(QStringLiteral("WebSocket accepted without the sip subprotocol"));
        emit connected();
    });
    connect(socket_, &QWebSocket::disconnected, this, [this] {
        const QString reason =
            socket_->closeReason().isEmpty() ? socket_->errorString() : socket_->closeReason();
        // Read and reset here, so one close() accounts for one disconnected signal.
        const bool byPeer = !closing_;
        closing_ = false;
        emit disconnected(reason, byPeer);
    });
    connect(socket_, &QWebSocket::textMessageReceived, this, &SipTransport::onFrame);
    connect(socket_, &QWebSocket::binaryMessageReceived, this,
            [this](const QByteArray& data) { onFrame(QString::fromUtf8(data)); });
    QWebSocketHandshakeOptions options;
    options.setSubprotocols({QStringLiteral("sip")});
    socket_->open(QNetworkRequest(url), options);
}

void SipTransport::close() {
    if (!socket_)
        return;
    closing_ = true;
    socket_->close();
}

bool SipTransport::isConnected() const {
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

// A socket in its closing handshake is neither connected nor connecting.
bool SipTransport::isConnecting() const {
    return socket_ && (socket_->state() == QAbstractSocket::ConnectingState ||
                       socket_->state() == QAbstractSocket::HostLookupState);
}

QByteArray SipTransport::viaTransport() const {
    return url_.scheme().compare(QLatin1String("wss"), Qt::CaseInsensitive) == 0 ? "WSS" : "WS";
}

// True means that the frame was handed to the socket, not that the peer received it.
bool SipTransport::send(const SipMessage& message) {
    if (!isConnected())
        return false;
    socket_->sendTextMessage(QString::fromUtf8(message.toBytes()));
    return true;
}

void SipTransport::onFrame(const QString& text) {
    const SipParseResult parsed = parseSipMessage(text.toUtf8());
    if (parsed.ok()) {
        emit messageReceived(*parsed.message);
        return;
    }
    logLine(QStringLiteral("Dropped a SIP message: ") + parsed.error);
    if (parsed.answerable())
        send(parsed.message->makeResponse(400, "Bad Request"));
}

void SipTransport::logLine(const QString& line) const {
    if (log_)
        log_(line);
}

QString sipLogSummary(const SipMessage& message) {
    const QByteArray start = message.isRequest() ? message.method() + ' ' + message.requestUri()
                                                 : QByteArray::number(message.statusCode()) + ' ' +
                                                       message.reasonPhrase();
    return QString::fromUtf8(start + " (Call-ID " + message.header("Call-ID") + ", CSeq " +
                             message.header("CSeq") + ')');
}
