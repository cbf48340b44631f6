#pragma once

#include "fake_http_reply.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class FakeHttpResponder;
class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server (keep-alive, Content-Length and chunked request bodies) that
// answers from registered routes and records every request it receives.
class FakeHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<FakeHttpReply(const FakeHttpRequest&)>;
    using DeferredHandler = std::function<void(const FakeHttpRequest&, FakeHttpResponder*)>;

    explicit FakeHttpServer(QObject* parent = nullptr);
    ~FakeHttpServer() override;

    bool listen(const QHostAddress& address, quint16 port = 0);
    void close();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const;

    // `path` is exact or has {name} segments ("/chat/{slug}/messages"); `method` "*" matches
    // any method. The route registered last wins when several match.
    void on(const QByteArray& method, const QString& path, Handler handler);
    // The handler answers through the responder, now or later.
    void onDeferred(const QByteArray& method, const QString& path, DeferredHandler handler);

    const QList<FakeHttpRequest>& requests() const { return requests_; }
    // Requests whose decoded path equals `path`, of `method` when given.
    QList<FakeHttpRequest> requestsTo(const QString& path, const QByteArray& method = {}) const;
    void clearRequests();

    int openConnectionCount() const;
    void dropAllConnections();

signals:
    void requestReceived(const FakeHttpRequest& request);
    // The status line of a reply went out.
    void requestServed(const FakeHttpRequest& request, int status);

private:
    struct Route {
        QByteArray method;
        QStringList segments;
        DeferredHandler handler;
    };

    void acceptConnections();
    FakeHttpResponder* dispatch(QTcpSocket* socket, FakeHttpRequest request, bool keepAlive,
                                QObject* owner);
    const Route* match(FakeHttpRequest& request) const;

    QTcpServer* server_;
    QString error_;
    std::vector<Route> routes_;
    QList<FakeHttpRequest> requests_;
    QList<QPointer<QTcpSocket>> sockets_;
};
