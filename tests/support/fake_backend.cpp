/*
 * Joins a fake HTTP server and a fake Pusher server into one backend that starts and stops as a
 * unit. Requests and socket traffic are handled by the two servers, whose signals are passed on
 * unchanged, while this code adds the health check and the signing of channel subscriptions. A
 * client posts its socket id and channel to the auth route and gets a signature made with the
 * socket server's own key and secret. After stop() the ports stay reserved, so a later start() can
 * take the same ones again.
 */
#include "fake_backend.h"

#include "json_text.h"
#include "pusher_auth.h"

#include <QUrl>

#include <algorithm>

FakeBackend::FakeBackend(QObject* parent) : FakeBackend(Options(), parent) {
}

// Both servers are children of this object, which deletes them, and the route handlers that
// capture this live in one of them.
FakeBackend::FakeBackend(const Options& options, QObject* parent)
    : QObject(parent), http_(new FakeHttpServer(this)),
      pusher_(new FakePusherServer(options.appKey, options.appSecret, this)) {
    connect(http_, &FakeHttpServer::requestReceived, this, &FakeBackend::requestReceived);
    connect(http_, &FakeHttpServer::requestServed, this, &FakeBackend::requestServed);
    connect(pusher_, &FakePusherServer::clientConnected, this, &FakeBackend::clientConnected);
    connect(pusher_, &FakePusherServer::clientDisconnected, this, &FakeBackend::clientDisconnected);
    connect(pusher_, &FakePusherServer::frameReceived, this, &FakeBackend::frameReceived);
    connect(pusher_, &FakePusherServer::subscribed, this, &FakeBackend::subscribed);
    connect(pusher_, &FakePusherServer::subscriptionRejected, this,
            &FakeBackend::subscriptionRejected);
    connect(pusher_, &FakePusherServer::unsubscribed, this, &FakeBackend::unsubscribed);
    connect(pusher_, &FakePusherServer::clientEventReceived, this,
            &FakeBackend::clientEventReceived);
    addBuiltInRoutes();
}

FakeBackend::~FakeBackend() = default;

// Either both servers listen or the call fails with error_ set: when the socket server cannot
// listen, the HTTP server that already does is closed again. Ports held since stop() skip the free
// check, because this backend is the one occupying them.
bool FakeBackend::start(const QHostAddress& host, quint16 httpPort, quint16 socketPort) {
    error_.clear();
    host_ = host.toString();
    for (const quint16 port : {httpPort, socketPort}) {
        if (port != 0 && !holds(port) && !portIsFree(host, port)) {
            error_ = QStringLiteral("port %1 is in use").arg(port);
            return false;
        }
    }
    if (!http_->listen(host, httpPort)) {
        error_ = QStringLiteral("HTTP server: ") + http_->errorString();
        return false;
    }
    if (!pusher_->listen(host, socketPort)) {
        error_ = QStringLiteral("socket server: ") + pusher_->errorString();
        http_->close();
        return false;
    }
    // Released only once both servers listen. A failed start returns earlier and keeps the ports
    // reserved for another try.
    held_.clear();
    heldPorts_.clear();
    return true;
}

// heldPorts_ mirrors held_: stop() adds to both and a successful start() clears both.
bool FakeBackend::holds(quint16 port) const {
    return std::find(heldPorts_.begin(), heldPorts_.end(), port) != heldPorts_.end();
}

void FakeBackend::stop() {
    // Held before the listeners close, so the ports are never free in between.
    const QHostAddress host(host_);
    // The port numbers are read before the servers close, and 0 means there is nothing to hold.
    for (const quint16 port : {http_->port(), pusher_->port()}) {
        if (port != 0) {
            held_.push_back(std::make_unique<PortHold>(host, port));
            heldPorts_.push_back(port);
        }
    }
    http_->close();
    pusher_->close();
}

namespace {

QString baseUrl(const QString& scheme, const QString& host, quint16 port) {
    QUrl url;
    url.setScheme(scheme);
    url.setHost(host); // brackets an IPv6 address
    url.setPort(port);
    return url.toString();
}

} // namespace

QString FakeBackend::httpBaseUrl() const {
    return baseUrl(QStringLiteral("http"), host_, http_->port());
}

QString FakeBackend::socketUrl() const {
    return baseUrl(QStringLiteral("ws"), host_, pusher_->port());
}

void FakeBackend::on(const QByteArray& method, const QString& path,
                     FakeHttpServer::Handler handler) {
    http_->on(method, path, std::move(handler));
}

void FakeBackend::onDeferred(const QByteArray& method, const QString& path,
                             FakeHttpServer::DeferredHandler handler) {
    http_->onDeferred(method, path, std::move(handler));
}

// The body is turned into bytes once, at registration, and each request gets a copy of that same
// reply.
void FakeBackend::onJson(const QByteArray& method, const QString& path, int status,
                         const QJsonValue& body) {
    const FakeHttpReply reply = FakeHttpReply::json(status, body);
    http_->on(method, path, [reply](const FakeHttpRequest&) { return reply; });
}

void FakeBackend::setBroadcastAuthBearer(bool required, const QString& token) {
    bearerRequired_ = required;
    bearerToken_ = token;
}

void FakeBackend::setPresenceUser(const QJsonValue& userId, const QJsonObject& userInfo) {
    presenceUserId_ = userId;
    presenceUserInfo_ = userInfo;
}

// The handlers read the flags on each request, so switching a route on or off takes effect at
// once, without registering it again.
void FakeBackend::addBuiltInRoutes() {
    http_->on("GET", QStringLiteral("/health-check"), [this](const FakeHttpRequest&) {
        return healthCheck_ ? FakeHttpReply::json(200, QJsonObject{{"status", "ok"}})
                            : FakeHttpReply::notFound();
    });
    http_->on("POST", QStringLiteral("/broadcast/auth"), [this](const FakeHttpRequest& request) {
        return broadcastAuth_ ? authorizeChannel(request) : FakeHttpReply::notFound();
    });
}

// Checks run in a fixed order: bearer token, required fields, then channel type. A request with
// neither a token nor fields therefore gets 403, not 422.
FakeHttpReply FakeBackend::authorizeChannel(const FakeHttpRequest& request) const {
    const QString bearer = request.bearerToken();
    // With bearerToken_ "abc", a missing token or "xyz" is refused and "abc" passes; with
    // bearerToken_ empty, "xyz" passes too.
    if (bearerRequired_ &&
        (bearer.isEmpty() || (!bearerToken_.isEmpty() && bearer != bearerToken_))) {
        return FakeHttpReply::json(403, QJsonObject{{"message", "Unauthenticated."}});
    }
    const QString socketId = request.field(QStringLiteral("socket_id"));
    const QString channel = request.field(QStringLiteral("channel_name"));
    if (socketId.isEmpty() || channel.isEmpty()) {
        return FakeHttpReply::json(
            422, QJsonObject{{"message", "socket_id and channel_name are required"}});
    }
    if (!PusherAuth::needsAuth(channel)) {
        return FakeHttpReply::json(403, QJsonObject{{"message", "Public channels need no auth"}});
    }
    if (!PusherAuth::isPresence(channel)) {
        return FakeHttpReply::json(200, QJsonObject{{"auth", authToken(socketId, channel)}});
    }
    // Starts from the fixed member, which stays in place when no callback is set or the callback
    // returns nothing.
    PresenceMember member{presenceUserId_, presenceUserInfo_};
    if (presenceMemberOf_) {
        if (std::optional<PresenceMember> asking = presenceMemberOf_(request)) {
            member = std::move(*asking);
        }
    }
    // The signature covers this exact text, so the same string is signed and sent. Serialising the
    // member a second time could change the bytes and make the signature fail.
    const QString channelData = QString::fromUtf8(
        toJsonText(QJsonObject{{"user_id", member.userId}, {"user_info", member.userInfo}}));
    return FakeHttpReply::json(200, QJsonObject{{"auth", authToken(socketId, channel, channelData)},
                                                {"channel_data", channelData}});
}
