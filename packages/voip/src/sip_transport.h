#pragma once

#include "sip_message.h"

#include <QObject>
#include <QUrl>

#include <functional>

class QWebSocket;

using SipLogSink = std::function<void(const QString&)>;

// SIP over one WebSocket with the subprotocol "sip": one message per text frame. Frames that
// do not parse are logged and dropped; a broken request that names its transaction is
// answered 400. Certificate errors of "wss://" are never ignored.
class SipTransport : public QObject {
    Q_OBJECT
public:
    explicit SipTransport(QObject* parent = nullptr);
    ~SipTransport() override;

    void setLogSink(SipLogSink sink) { log_ = std::move(sink); }
    void open(const QUrl& url);
    void close();
    bool isConnected() const;
    bool isConnecting() const;
    // "WS" or "WSS", for Via.
    QByteArray viaTransport() const;
    bool send(const SipMessage& message);

signals:
    void connected();
    // The socket closed or could not open; `byPeer` when this side did not ask for it.
    void disconnected(const QString& reason, bool byPeer);
    void messageReceived(const SipMessage& message);

private:
    // Lets go of the socket: closed at once, deleted later.
    void release();
    void onFrame(const QString& text);
    void logLine(const QString& line) const;

    QWebSocket* socket_ = nullptr;
    QUrl url_;
    bool closing_ = false;
    SipLogSink log_;
};

// "REGISTER sip:x (Call-ID a, CSeq 2 REGISTER)" or "401 Unauthorized (…)": what a log line
// may tell of a message; never a header that carries credentials.
QString sipLogSummary(const SipMessage& message);
