#pragma once

#include "fake_http_reply.h"

#include <QObject>
#include <QPointer>

class QTcpSocket;

// Writes the reply to one request. A route handler gets one and may answer at once, later
// (keep a QPointer; it turns null when the client goes away) or in chunks, e.g. a stream of
// server-sent events. The connection reads its next request only after this one is finished.
class FakeHttpResponder : public QObject {
    Q_OBJECT
public:
    FakeHttpResponder(QTcpSocket* socket, FakeHttpRequest request, bool keepAlive,
                      QObject* parent = nullptr);

    const FakeHttpRequest& request() const { return request_; }

    // The whole reply in one go (after reply.delay, when set).
    void send(const FakeHttpReply& reply);

    // A reply written in pieces with chunked transfer encoding: begin, write..., end.
    void begin(int status, const FakeHttpHeaders& headers = {});
    // A reply of `contentLength` body bytes written in pieces (write..., end); abort()
    // before all were written leaves the client with a short body.
    void beginWithLength(int status, qint64 contentLength, const FakeHttpHeaders& headers = {});
    // begin() for a text/event-stream reply.
    void beginEventStream(int status = 200, const FakeHttpHeaders& headers = {});
    void write(const QByteArray& chunk);
    // One server-sent event; every line of data gets its own "data:" field.
    void writeEvent(const QByteArray& data, const QByteArray& event = {});
    void end();

    // Drops the connection without finishing the reply.
    void abort();
    // Sends what was written, then closes the connection without finishing the reply.
    void breakOff();

    bool hasStarted() const { return state_ != State::Idle; }
    bool isFinished() const { return state_ == State::Done; }
    // True while the client is connected and the reply is not finished.
    bool isOpen() const;
    // Bytes written but not yet handed to the network.
    qint64 pendingBytes() const;

signals:
    void started(int status);
    void finished();
    void clientGone();

private:
    enum class State { Idle, Delayed, Streaming, Done };

    void writeHead(int status, const FakeHttpHeaders& headers, const QByteArray& framing);
    void finish();
    void onSocketDisconnected();

    QPointer<QTcpSocket> socket_;
    FakeHttpRequest request_;
    bool keepAlive_ = true;
    State state_ = State::Idle;
    bool sized_ = false;
};
