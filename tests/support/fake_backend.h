#pragma once

#include "fake_http_responder.h"
#include "fake_http_server.h"
#include "fake_pusher_server.h"
#include "port_hold.h"

#include <QHostAddress>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The backend a test or the dev tool talks to: a REST server and a Pusher-protocol
// WebSocket server on their own ports, with the health check and the channel
// authorisation endpoint built in. Tests add routes, inspect requests and push events.
class FakeBackend : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString appKey = QStringLiteral("test-app-key");
        QString appSecret = QStringLiteral("test-app-secret");
    };

    explicit FakeBackend(QObject* parent = nullptr);
    explicit FakeBackend(const Options& options, QObject* parent = nullptr);
    ~FakeBackend() override;

    // Port 0 picks a free port. False (see errorString) when a server cannot listen.
    bool start(const QHostAddress& host = QHostAddress::LocalHost, quint16 httpPort = 0,
               quint16 socketPort = 0);
    void stop();
    QString errorString() const { return error_; }

    QString httpBaseUrl() const; // "http://127.0.0.1:PORT"
    QString socketUrl() const;   // "ws://127.0.0.1:PORT"
    quint16 httpPort() const { return http_->port(); }
    quint16 socketPort() const { return pusher_->port(); }
    QString appKey() const { return pusher_->appKey(); }
    QString appSecret() const { return pusher_->appSecret(); }

    FakeHttpServer& http() { return *http_; }
    FakePusherServer& pusher() { return *pusher_; }

    // --- HTTP ---
    void on(const QByteArray& method, const QString& path, FakeHttpServer::Handler handler);
    void onDeferred(const QByteArray& method, const QString& path,
                    FakeHttpServer::DeferredHandler handler);
    void onJson(const QByteArray& method, const QString& path, int status, const QJsonValue& body);
    const QList<FakeHttpRequest>& requests() const { return http_->requests(); }
    QList<FakeHttpRequest> requestsTo(const QString& path, const QByteArray& method = {}) const {
        return http_->requestsTo(path, method);
    }
    void clearRequests() { http_->clearRequests(); }

    // GET /health-check -> 200 {"status":"ok"}; when off it answers 404.
    void setHealthCheckEnabled(bool enabled) { healthCheck_ = enabled; }
    // POST /broadcast/auth signs channel subscriptions; when off it answers 404.
    void setBroadcastAuthEnabled(bool enabled) { broadcastAuth_ = enabled; }
    // By default the endpoint wants some "Authorization: Bearer" token (403 without);
    // `token` set: exactly that one; `required` false: none.
    void setBroadcastAuthBearer(bool required, const QString& token = {});
    // The member that presence channels are signed for.
    void setPresenceUser(const QJsonValue& userId, const QJsonObject& userInfo);
    // Who is asking, by the request (its bearer token): presence channels are signed for
    // that member; none falls back to setPresenceUser's member.
    struct PresenceMember {
        QJsonValue userId;
        QJsonObject userInfo;
    };
    using PresenceMemberOf = std::function<std::optional<PresenceMember>(const FakeHttpRequest&)>;
    void setPresenceMemberOf(PresenceMemberOf memberOf) { presenceMemberOf_ = std::move(memberOf); }

    // --- realtime socket ---
    int pushEvent(const QString& channel, const QString& event, const QJsonValue& data) {
        return pusher_->pushEvent(channel, event, data);
    }
    int connectionCount() const { return pusher_->connectionCount(); }
    QStringList subscriptions() const { return pusher_->subscriptions(); }
    bool isSubscribed(const QString& channel) const { return pusher_->isSubscribed(channel); }
    const QList<FakePusherFrame>& receivedFrames() const { return pusher_->receivedFrames(); }
    const QList<FakeClientEvent>& clientEvents() const { return pusher_->clientEvents(); }
    void dropAllConnections(bool abrupt = false) { pusher_->dropAllConnections(abrupt); }
    void setAnswerPings(bool answer) { pusher_->setAnswerPings(answer); }
    // The `auth` value a correct authorisation gives.
    QString authToken(const QString& socketId, const QString& channel,
                      const QString& channelData = {}) const {
        return pusher_->authToken(socketId, channel, channelData);
    }

signals:
    void requestReceived(const FakeHttpRequest& request);
    void requestServed(const FakeHttpRequest& request, int status);
    void clientConnected(const QString& socketId);
    void clientDisconnected(const QString& socketId);
    void frameReceived(const FakePusherFrame& frame);
    void subscribed(const QString& channel);
    void subscriptionRejected(const QString& channel, const QString& reason);
    void unsubscribed(const QString& channel);
    void clientEventReceived(const QString& channel, const QString& event, const QJsonValue& data);

private:
    bool holds(quint16 port) const;
    void addBuiltInRoutes();
    FakeHttpReply authorizeChannel(const FakeHttpRequest& request) const;

    FakeHttpServer* http_;
    FakePusherServer* pusher_;
    QString host_;
    QString error_;
    // The ports of a stopped backend, kept from others until it starts again on them.
    std::vector<std::unique_ptr<PortHold>> held_;
    std::vector<quint16> heldPorts_;
    bool healthCheck_ = true;
    bool broadcastAuth_ = true;
    bool bearerRequired_ = true;
    QString bearerToken_;
    QJsonValue presenceUserId_ = 1;
    QJsonObject presenceUserInfo_{{"name", "Test User"}};
    PresenceMemberOf presenceMemberOf_;
};
