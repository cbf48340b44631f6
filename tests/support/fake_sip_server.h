#pragma once

#include "sip_message.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>

class QWebSocket;
class QWebSocketServer;

// A SIP registrar and peer over WebSocket (subprotocol "sip") on loopback, for tests: every
// message a client sends is recorded; requests go to a scripted responder whose answers are
// sent back in order.
class FakeSipServer : public QObject {
    Q_OBJECT
public:
    using Responder = std::function<QList<SipMessage>(const SipMessage& request)>;

    explicit FakeSipServer(QObject* parent = nullptr);
    ~FakeSipServer() override;

    bool listen();
    QUrl url() const;

    // By default REGISTER is answered 200 with the binding echoed and ACK is not answered;
    // every other request gets nothing.
    void setResponder(Responder responder) { responder_ = std::move(responder); }
    static QList<SipMessage> acceptRegister(const SipMessage& request);

    const QList<SipMessage>& received() const { return received_; }
    QList<SipMessage> requests(const QByteArray& method) const;
    QList<SipMessage> responses(int statusCode) const;
    // Processes events until `count` requests of `method` (or responses of the code) arrived.
    bool waitForRequests(const QByteArray& method, int count = 1, int timeoutMs = 5000);
    bool waitForResponses(int statusCode, int count = 1, int timeoutMs = 5000);
    bool waitForClients(int count, int timeoutMs = 5000);
    bool waitForNoClients(int timeoutMs = 5000);

    // Sends to the most recent client.
    void send(const SipMessage& message);
    void sendRaw(const QByteArray& text);
    void closeClients();
    int clientCount() const { return clients_.size(); }
    QString lastSubprotocol() const { return lastSubprotocol_; }

    // Answers with a To tag of this server.
    static SipMessage reply(const SipMessage& request, int code, const QByteArray& reason);
    // A 401 (or 407) Digest challenge for the realm "fake.test".
    static SipMessage challenge(const SipMessage& request, const QByteArray& nonce, bool withQop,
                                bool stale = false, bool proxy = false);
    // Whether the request's Authorization (or Proxy-Authorization) answers `nonce` for these
    // credentials.
    static bool authorizes(const SipMessage& request, const QByteArray& nonce,
                           const QByteArray& user, const QByteArray& password);

private:
    void onNewConnection();

    QWebSocketServer* server_ = nullptr;
    QList<QWebSocket*> clients_;
    QList<SipMessage> received_;
    Responder responder_;
    QString lastSubprotocol_;
};
