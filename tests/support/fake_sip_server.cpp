/*
 * Runs a WebSocket server on the loopback interface that parses incoming text as SIP, stores what
 * parses and passes requests to a replaceable responder, whose answers are sent back. The default
 * responder accepts registrations and leaves other requests unanswered. Static helpers build
 * replies and digest challenges and check the credentials that come back, so a custom responder
 * can combine them. The wait functions poll the stored messages and connections while the event
 * loop runs.
 */
#include "fake_sip_server.h"

#include "sip_digest.h"

#include <QHostAddress>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {

// Reads one parameter of a Digest header, without its quotes if it has any; a missing one gives an
// empty value.
QByteArray digestField(const QByteArray& value, const QByteArray& name) {
    const QByteArray key = name + '=';
    qsizetype at = -1;
    for (qsizetype from = 0; (at = value.indexOf(key, from)) >= 0; from = at + 1) {
        // The name must begin the text or follow a space or comma. Looking for nonce in
        // `cnonce="a", nonce="b"` first hits inside cnonce, skips it and returns b.
        if (at == 0 || value.at(at - 1) == ' ' || value.at(at - 1) == ',')
            break;
    }
    if (at < 0)
        return {};
    qsizetype start = at + key.size();
    if (start < value.size() && value.at(start) == '"') {
        const qsizetype end = value.indexOf('"', start + 1);
        return value.mid(start + 1, end - start - 1);
    }
    const qsizetype end = value.indexOf(',', start);
    return value.mid(start, end < 0 ? -1 : end - start).trimmed();
}

} // namespace

FakeSipServer::FakeSipServer(QObject* parent)
    : QObject(parent), server_(new QWebSocketServer(QStringLiteral("fake-sip"),
                                                    QWebSocketServer::NonSecureMode, this)),
      responder_(&FakeSipServer::acceptRegister) {
    server_->setSupportedSubprotocols({QStringLiteral("sip")});
    connect(server_, &QWebSocketServer::newConnection, this, &FakeSipServer::onNewConnection);
}

FakeSipServer::~FakeSipServer() {
    for (QWebSocket* client : clients_) {
        // Aborting emits disconnected, whose handler removes the socket from clients_. Cutting the
        // connections first keeps the list unchanged while this loop walks it.
        client->disconnect(this);
        client->abort();
    }
}

bool FakeSipServer::listen() {
    // Port 0 lets the system pick a free port, so url() is meaningful only after this has
    // succeeded.
    return server_->listen(QHostAddress::LocalHost, 0);
}

QUrl FakeSipServer::url() const {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(server_->serverPort()));
}

QList<SipMessage> FakeSipServer::acceptRegister(const SipMessage& request) {
    if (request.method() != "REGISTER")
        return {};
    SipMessage ok = reply(request, 200, "OK");
    // Echoes the Contact headers in order, so the client finds its own binding in the 200 answer.
    for (const QByteArray& contact : request.headerValues("Contact"))
        ok.addHeader("Contact", contact);
    return {ok};
}

void FakeSipServer::onNewConnection() {
    // One signal may stand for several queued connections, so the queue is drained.
    while (QWebSocket* client = server_->nextPendingConnection()) {
        lastSubprotocol_ = client->subprotocol();
        clients_.append(client);
        connect(client, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
            const SipParseResult parsed = parseSipMessage(text.toUtf8());
            if (!parsed.ok())
                return;
            // Stored before the responder runs, and responses are stored too. Text that doesn't
            // parse is neither stored nor answered.
            received_.append(*parsed.message);
            if (parsed.message->isRequest()) {
                for (const SipMessage& answer : responder_(*parsed.message))
                    send(answer);
            }
        });
        connect(client, &QWebSocket::disconnected, this, [this, client] {
            clients_.removeAll(client);
            // Deletion is deferred because the socket is still emitting this signal.
            client->deleteLater();
        });
    }
}

QList<SipMessage> FakeSipServer::requests(const QByteArray& method) const {
    QList<SipMessage> found;
    for (const SipMessage& message : received_) {
        if (message.isRequest() && message.method() == method)
            found.append(message);
    }
    return found;
}

QList<SipMessage> FakeSipServer::responses(int statusCode) const {
    QList<SipMessage> found;
    for (const SipMessage& message : received_) {
        if (message.statusCode() == statusCode)
            found.append(message);
    }
    return found;
}

bool FakeSipServer::waitForRequests(const QByteArray& method, int count, int timeoutMs) {
    // Counts all stored matches, including those that arrived before the call, so waiting for a
    // second REGISTER needs a count of 2.
    return QTest::qWaitFor([&] { return requests(method).size() >= count; }, timeoutMs);
}

bool FakeSipServer::waitForResponses(int statusCode, int count, int timeoutMs) {
    return QTest::qWaitFor([&] { return responses(statusCode).size() >= count; }, timeoutMs);
}

bool FakeSipServer::waitForClients(int count, int timeoutMs) {
    return QTest::qWaitFor([&] { return clients_.size() >= count; }, timeoutMs);
}

bool FakeSipServer::waitForNoClients(int timeoutMs) {
    return QTest::qWaitFor([&] { return clients_.isEmpty(); }, timeoutMs);
}

void FakeSipServer::send(const SipMessage& message) {
    sendRaw(message.toBytes());
}

void FakeSipServer::sendRaw(const QByteArray& text) {
    // Text goes to the newest connection only, and is dropped when there is none.
    if (!clients_.isEmpty())
        clients_.last()->sendTextMessage(QString::fromUtf8(text));
}

void FakeSipServer::closeClients() {
    for (QWebSocket* client : clients_)
        client->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("server going away"));
}

SipMessage FakeSipServer::reply(const SipMessage& request, int code, const QByteArray& reason) {
    SipMessage answer = request.makeResponse(code, reason);
    // Final and provisional answers above 100 need a To tag to identify the dialog. It is derived
    // from the Call-ID, so repeated replies within one call agree: Call-ID `abc123xyz` gives
    // `fakeabc123`. A tag already present is kept.
    if (sipHeaderParam(answer.header("To"), "tag").isEmpty() && code > 100)
        answer.setHeader("To",
                         request.header("To") + ";tag=fake" + request.header("Call-ID").left(6));
    return answer;
}

SipMessage FakeSipServer::challenge(const SipMessage& request, const QByteArray& nonce,
                                    bool withQop, bool stale, bool proxy) {
    SipMessage answer =
        reply(request, proxy ? 407 : 401, proxy ? "Proxy Authentication Required" : "Unauthorized");
    // The realm must equal the one authorizes() hashes with, or correct credentials would fail.
    QByteArray value = "Digest realm=\"fake.test\", nonce=\"" + nonce + "\", algorithm=MD5";
    if (withQop)
        value += ", qop=\"auth\"";
    if (stale)
        value += ", stale=true";
    answer.addHeader(proxy ? "Proxy-Authenticate" : "WWW-Authenticate", value);
    return answer;
}

// Recomputes the digest from the known password and the client's own uri, nc, cnonce and qop, then
// compares. The nonce must be the one passed in, so an answer to an earlier challenge with another
// nonce is refused.
bool FakeSipServer::authorizes(const SipMessage& request, const QByteArray& nonce,
                               const QByteArray& user, const QByteArray& password) {
    QByteArray value = request.header("Authorization");
    if (value.isEmpty())
        value = request.header("Proxy-Authorization");
    if (digestField(value, "nonce") != nonce || digestField(value, "username") != user)
        return false;
    // Empty when the challenge offered no qop and the client sent none; nc and cnonce are then
    // normally empty as well.
    const QByteArray qop = digestField(value, "qop");
    const QByteArray expected =
        sipDigestResponse(user, "fake.test", password, request.method(), digestField(value, "uri"),
                          nonce, digestField(value, "nc"), digestField(value, "cnonce"), qop);
    return digestField(value, "response") == expected;
}
