/*
 * Plays the server side of the Pusher protocol over WebSocket: it hands out socket ids, checks
 * subscription signatures, tracks presence members and relays client events. connections_ is the
 * central state; who is subscribed or present is worked out from it on demand. onTextMessage()
 * records a message, then passes it by event name to subscribe(), unsubscribe() or
 * relayClientEvent(). Until the destructor runs, entries leave connections_ through
 * removeConnection(). Signals are emitted in the middle of this work, so slots may change the
 * list.
 */
#include "fake_pusher_server.h"

#include "port_hold.h"

#include "json_text.h"
#include "pusher_auth.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcFakePusher, "fake.pusher")

namespace {

// A string passes through as it is, so text that already is JSON is not encoded a second time.
QString jsonString(const QJsonValue& value) {
    return value.isString() ? value.toString() : QString::fromUtf8(toJsonText(value));
}

// The user id as a presence hash key: a text, whether the client sent a number or a text.
QString memberKey(const QJsonValue& userId) {
    return jsonString(userId);
}

} // namespace

QJsonValue FakePusherFrame::data() const {
    const QJsonValue value = json.value(QLatin1String("data"));
    if (value.isString()) {
        // Pusher carries data as JSON inside a string, so the string is decoded once more: the
        // text {"a":1} gives an object. Text that is not JSON, such as hello, is returned as the
        // plain string.
        const QJsonValue decoded = parseJsonText(value.toString().toUtf8());
        return decoded.isUndefined() ? value : decoded;
    }
    return value;
}

FakePusherServer::FakePusherServer(const QString& appKey, const QString& appSecret, QObject* parent)
    : QObject(parent), appKey_(appKey), appSecret_(appSecret),
      server_(new QWebSocketServer(QStringLiteral("FakeBackend"), QWebSocketServer::NonSecureMode,
                                   this)) {
    connect(server_, &QWebSocketServer::newConnection, this, &FakePusherServer::acceptConnections);
}

FakePusherServer::~FakePusherServer() {
    // Sockets are children of this object; forget them before they go so their
    // disconnected signals find nothing to clean up.
    connections_.clear();
}

bool FakePusherServer::listen(const QHostAddress& address, quint16 port) {
    error_.clear();
    const qintptr fd = listenSharingPort(address, port, &error_);
    return fd >= 0 && server_->setSocketDescriptor(fd);
}

void FakePusherServer::close() {
    // No new client can connect while the open ones are dropped, which happens here without a
    // closing handshake.
    server_->close();
    dropAllConnections(true);
}

bool FakePusherServer::isListening() const {
    return server_->isListening();
}

quint16 FakePusherServer::port() const {
    return server_->serverPort();
}

QString FakePusherServer::errorString() const {
    return error_.isEmpty() ? server_->errorString() : error_;
}

QString FakePusherServer::authToken(const QString& socketId, const QString& channel,
                                    const QString& channelData) const {
    // subscribe() compares the client's auth with this same result, so a token has to be made for
    // the exact socket id, channel and channel data text of the subscription.
    return PusherAuth::token(appKey_, appSecret_, socketId, channel, channelData);
}

int FakePusherServer::pushEvent(const QString& channel, const QString& event,
                                const QJsonValue& data) {
    const QList<QWebSocket*> targets = subscribersOf(channel);
    // Server events carry data as text, which FakePusherFrame::data() undoes. relayAs() sends data
    // as given, in the form of a relayed client event.
    const QJsonObject frame{{"event", event}, {"channel", channel}, {"data", jsonString(data)}};
    for (QWebSocket* socket : targets) {
        send(socket, frame);
    }
    return int(targets.size());
}

int FakePusherServer::relayAs(const QString& channel, const QString& event, const QJsonValue& data,
                              const QJsonValue& senderUserId) {
    // Unlike relayClientEvent(), this takes the user id from the caller, leaves no subscriber out
    // and adds nothing to clientEvents_.
    const QList<QWebSocket*> targets = subscribersOf(channel);
    const QJsonObject frame{
        {"event", event}, {"channel", channel}, {"data", data}, {"user_id", senderUserId}};
    for (QWebSocket* socket : targets) {
        send(socket, frame);
    }
    return int(targets.size());
}

void FakePusherServer::sendRawFrame(const QString& text) {
    for (const Connection& connection : std::as_const(connections_)) {
        // Goes out as given and to every client whatever its channels, so the text need not be
        // valid JSON.
        connection.socket->sendTextMessage(text);
    }
}

void FakePusherServer::pingClients() {
    for (const Connection& connection : std::as_const(connections_)) {
        // The client's answer is recorded like any other frame, so framesWithEvent() can find its
        // pusher:pong.
        send(connection.socket, {{"event", "pusher:ping"}, {"data", QJsonObject()}});
    }
}

QStringList FakePusherServer::socketIds() const {
    QStringList ids;
    for (const Connection& connection : connections_) {
        ids.append(connection.socketId);
    }
    return ids;
}

QStringList FakePusherServer::subscriptions() const {
    QSet<QString> channels;
    for (const Connection& connection : connections_) {
        channels.unite(connection.channels);
    }
    // A channel with several subscribers appears once. QSet has no fixed order, so sorting makes
    // the result repeatable.
    QStringList sorted(channels.begin(), channels.end());
    sorted.sort();
    return sorted;
}

int FakePusherServer::subscriberCount(const QString& channel) const {
    return int(subscribersOf(channel).size());
}

QList<FakePusherFrame> FakePusherServer::framesWithEvent(const QString& event) const {
    QList<FakePusherFrame> found;
    std::copy_if(frames_.begin(), frames_.end(), std::back_inserter(found),
                 [&](const FakePusherFrame& frame) { return frame.event() == event; });
    return found;
}

void FakePusherServer::clearReceivedFrames() {
    frames_.clear();
    clientEvents_.clear();
}

void FakePusherServer::dropAllConnections(bool abrupt) {
    // removeConnection() erases from connections_ and emits signals, so the loops need a list of
    // their own. QPointer covers a socket that a slot deletes in the meantime.
    QList<QPointer<QWebSocket>> sockets;
    for (const Connection& connection : std::as_const(connections_)) {
        sockets.append(connection.socket);
    }
    for (const QPointer<QWebSocket>& socket : sockets) {
        // All entries are removed before any socket is closed. The disconnected signal that
        // follows then finds no entry, so clientDisconnected is emitted only once for each
        // connection.
        removeConnection(socket);
    }
    for (const QPointer<QWebSocket>& socket : sockets) {
        if (!socket) {
            continue;
        }
        if (abrupt) {
            socket->abort();
        } else {
            socket->close(QWebSocketProtocol::CloseCodeGoingAway);
        }
    }
}

void FakePusherServer::acceptConnections() {
    while (QWebSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        // Connected before the checks below so that a rejected socket is deleted as well. Such a
        // socket never enters connections_, and removeConnection() then does nothing.
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            removeConnection(socket);
            socket->deleteLater();
        });

        const QUrl url = socket->requestUrl();
        const QString protocol = QUrlQuery(url).queryItemValue(QStringLiteral("protocol"));
        if (url.path() != QStringLiteral("/app/") + appKey_) {
            qCWarning(lcFakePusher) << "rejecting connection to" << url.path();
            sendError(socket, 4001, QStringLiteral("Application does not exist"));
            // Pusher closes with 4001 too, but QWebSocketProtocol::CloseCode cannot hold it.
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            continue;
        }
        // A missing protocol parameter reads as an empty string and is refused like a wrong one.
        if (protocol != QStringLiteral("7")) {
            sendError(socket, 4007, QStringLiteral("Unsupported protocol version"));
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            continue;
        }

        const int n = nextConnection_++;
        Connection connection;
        connection.socket = socket;
        // Two numbers joined by a dot, the form of a Pusher socket id: n = 2 gives 125.470. The
        // counter keeps the ids of one server distinct.
        connection.socketId = QStringLiteral("%1.%2").arg(123 + n).arg(456 + n * 7);
        // Entered before the greeting and before clientConnected, so a slot of that signal can
        // already reach this client.
        connections_.append(connection);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& text) { onTextMessage(socket, text); });
        connect(socket, &QWebSocket::binaryMessageReceived, this,
                [] { qCWarning(lcFakePusher) << "ignoring a binary frame"; });

        const QJsonObject established{{"socket_id", connection.socketId},
                                      {"activity_timeout", activityTimeout_}};
        send(socket, {{"event", "pusher:connection_established"},
                      {"data", QString::fromUtf8(toJsonText(established))}});
        emit clientConnected(connection.socketId);
    }
}

void FakePusherServer::onTextMessage(QWebSocket* socket, const QString& text) {
    // A socket that is closing may still deliver messages after its entry was removed; these are
    // not recorded.
    Connection* connection = find(socket);
    if (!connection) {
        return;
    }
    FakePusherFrame frame;
    frame.socketId = connection->socketId;
    frame.text = text;
    const QJsonValue parsed = parseJsonText(text.toUtf8());
    frame.json = parsed.toObject();
    // Malformed frames are recorded and announced too, with valid set to false. toObject() gives
    // an empty object for anything that is not one, so json can be read in either case.
    frame.valid = parsed.isObject() && frame.json.value(QLatin1String("event")).isString();
    frames_.append(frame);
    emit frameReceived(frame);
    // Signal handlers may have dropped the connection.
    connection = find(socket);
    if (!connection) {
        return;
    }
    if (!frame.valid) {
        qCWarning(lcFakePusher) << "ignoring malformed frame" << text.left(200);
        return;
    }

    const QString event = frame.event();
    const QJsonValue data = frame.data();
    if (event == QLatin1String("pusher:ping")) {
        // With answerPings_ off the ping is still recorded but gets no pong, so to the client the
        // server seems silent.
        if (answerPings_) {
            send(socket, {{"event", "pusher:pong"}, {"data", QJsonObject()}});
        }
    } else if (event == QLatin1String("pusher:pong")) {
        // answer to pingClients()
    } else if (event == QLatin1String("pusher:subscribe")) {
        subscribe(*connection, data.toObject());
    } else if (event == QLatin1String("pusher:unsubscribe")) {
        unsubscribe(*connection, data.toObject().value(QLatin1String("channel")).toString());
    } else if (event.startsWith(QLatin1String("client-"))) {
        // Passes the frame as received, not the decoded data, so the other clients get data in the
        // form the sender used.
        relayClientEvent(*connection, event, frame.json);
    } else {
        qCInfo(lcFakePusher) << "ignoring event" << event;
    }
}

void FakePusherServer::subscribe(Connection& connection, const QJsonObject& data) {
    const QString channel = data.value(QLatin1String("channel")).toString();
    if (channel.isEmpty()) {
        sendError(connection.socket, QJsonValue(), QStringLiteral("Subscription without channel"));
        return;
    }
    // On presence channels channel_data is part of what is signed. Its text is kept as sent,
    // because encoding it anew could change the bytes and fail the comparison.
    const bool presence = PusherAuth::isPresence(channel);
    const QString channelData =
        presence ? jsonString(data.value(QLatin1String("channel_data"))) : QString();
    // A rejection leaves the socket open and the connection's channels and members as they were,
    // since both change only after the checks.
    auto reject = [&](const QString& reason) {
        qCInfo(lcFakePusher) << "subscription to" << channel << "rejected:" << reason;
        sendError(connection.socket, 4009, reason);
        emit subscriptionRejected(channel, reason);
    };

    if (PusherAuth::needsAuth(channel)) {
        const QString auth = data.value(QLatin1String("auth")).toString();
        if (auth != authToken(connection.socketId, channel, channelData)) {
            reject(QStringLiteral("Invalid signature for ") + channel);
            return;
        }
    }
    if (presence) {
        const QJsonObject member = parseJsonText(channelData.toUtf8()).toObject();
        const QJsonValue userId = member.value(QLatin1String("user_id"));
        if (!userId.isString() && !userId.isDouble()) {
            reject(QStringLiteral("Presence channel_data without user_id"));
            return;
        }
        // A user counts once, however many connections they have: when user 5 joins from a second
        // one, the others get no member_added.
        const bool known = hasMember(channel, userId, connection.socket);
        // Must come before presenceOf() below, so that the member list in the reply includes the
        // newcomer.
        connection.members.insert(channel, {userId, member.value(QLatin1String("user_info"))});
        if (!known) {
            const QJsonObject added{{"user_id", userId},
                                    {"user_info", member.value(QLatin1String("user_info"))}};
            const QJsonObject frame{{"event", "pusher_internal:member_added"},
                                    {"channel", channel},
                                    {"data", QString::fromUtf8(toJsonText(added))}};
            for (QWebSocket* other : subscribersOf(channel, connection.socket)) {
                send(other, frame);
            }
        }
    }
    connection.channels.insert(channel);

    const QJsonObject succeeded =
        presence ? QJsonObject{{"presence", presenceOf(channel)}} : QJsonObject();
    send(connection.socket, {{"event", "pusher_internal:subscription_succeeded"},
                             {"channel", channel},
                             {"data", QString::fromUtf8(toJsonText(succeeded))}});
    emit subscribed(channel);
}

void FakePusherServer::unsubscribe(Connection& connection, const QString& channel) {
    // For a channel the connection is not subscribed to, neither a frame nor a signal goes out.
    if (!connection.channels.remove(channel)) {
        return;
    }
    // leaveChannel() reads the user id from members, so the entry may be removed only afterwards.
    leaveChannel(connection, channel);
    connection.members.remove(channel);
    emit unsubscribed(channel);
}

void FakePusherServer::relayClientEvent(Connection& connection, const QString& event,
                                        const QJsonObject& frame) {
    const QString channel = frame.value(QLatin1String("channel")).toString();
    if (!PusherAuth::needsAuth(channel)) {
        sendError(connection.socket, QJsonValue(),
                  QStringLiteral("Client event rejected - only supported on private and "
                                 "presence channels"));
        return;
    }
    if (!connection.channels.contains(channel)) {
        sendError(connection.socket, QJsonValue(),
                  QStringLiteral("Client event rejected - not subscribed to ") + channel);
        return;
    }
    const QJsonValue data = frame.value(QLatin1String("data"));
    // Recorded once both checks have passed, even when nobody else is subscribed. Rejected events
    // show up only in frames_.
    clientEvents_.append({connection.socketId, channel, event, data});

    QJsonObject relayed{{"event", event}, {"channel", channel}, {"data", data}};
    // The user id comes from the sender's subscription, not from its frame. Private channels have
    // no members entry, so their events carry no user_id.
    if (connection.members.contains(channel)) {
        relayed.insert("user_id", connection.members.value(channel).userId);
    }
    for (QWebSocket* other : subscribersOf(channel, connection.socket)) {
        send(other, relayed);
    }
    emit clientEventReceived(channel, event, data);
}

void FakePusherServer::removeConnection(QWebSocket* socket) {
    const auto it = std::find_if(connections_.begin(), connections_.end(),
                                 [socket](const Connection& c) { return c.socket == socket; });
    if (it == connections_.end()) {
        return;
    }
    // Copied and erased first, so the frames and signals below work on the state without this
    // connection, and a slot that changes connections_ cannot disturb the loop.
    const Connection gone = *it;
    connections_.erase(it);
    for (const QString& channel : gone.channels) {
        leaveChannel(gone, channel);
        emit unsubscribed(channel);
    }
    emit clientDisconnected(gone.socketId);
}

// Tells the other members when the connection's user leaves a presence channel for good.
void FakePusherServer::leaveChannel(const Connection& connection, const QString& channel) {
    // Only presence subscriptions make such an entry; leaving another channel needs no frame.
    if (!connection.members.contains(channel)) {
        return;
    }
    const QJsonValue userId = connection.members.value(channel).userId;
    // The user stays present while another connection of theirs is subscribed. With two
    // connections of user 5, the first to leave sends nothing and the second sends member_removed.
    if (hasMember(channel, userId, connection.socket)) {
        return;
    }
    const QJsonObject removed{{"user_id", userId}};
    const QJsonObject frame{{"event", "pusher_internal:member_removed"},
                            {"channel", channel},
                            {"data", QString::fromUtf8(toJsonText(removed))}};
    for (QWebSocket* other : subscribersOf(channel, connection.socket)) {
        send(other, frame);
    }
}

// The pointer leads into connections_ and may dangle once an entry is added or removed, so it must
// not be kept across a signal.
FakePusherServer::Connection* FakePusherServer::find(QWebSocket* socket) {
    for (Connection& connection : connections_) {
        if (connection.socket == socket) {
            return &connection;
        }
    }
    return nullptr;
}

QList<QWebSocket*> FakePusherServer::subscribersOf(const QString& channel,
                                                   QWebSocket* except) const {
    QList<QWebSocket*> sockets;
    for (const Connection& connection : connections_) {
        if (connection.socket != except && connection.channels.contains(channel)) {
            sockets.append(connection.socket);
        }
    }
    return sockets;
}

QJsonObject FakePusherServer::presenceOf(const QString& channel) const {
    QJsonArray ids;
    QJsonObject hash;
    for (const Connection& connection : connections_) {
        const auto member = connection.members.constFind(channel);
        // Each user is listed once, with the user_info of their first connection. User 5 on two
        // connections and user 7 on one give ids "5" and "7" and a count of 2.
        if (member == connection.members.constEnd() || hash.contains(memberKey(member->userId))) {
            continue;
        }
        ids.append(memberKey(member->userId));
        hash.insert(memberKey(member->userId), member->userInfo);
    }
    return {{"ids", ids}, {"hash", hash}, {"count", ids.size()}};
}

bool FakePusherServer::hasMember(const QString& channel, const QJsonValue& userId,
                                 QWebSocket* except) const {
    return std::any_of(connections_.begin(), connections_.end(), [&](const Connection& c) {
        // Compared through memberKey(), as in presenceOf(), so both agree on who is the same user:
        // the number 5 and the text "5" are one.
        return c.socket != except && c.members.contains(channel) &&
               memberKey(c.members.value(channel).userId) == memberKey(userId);
    });
}

void FakePusherServer::send(QWebSocket* socket, const QJsonObject& frame) {
    socket->sendTextMessage(QString::fromUtf8(toJsonText(frame)));
}

void FakePusherServer::sendError(QWebSocket* socket, const QJsonValue& code,
                                 const QString& message) {
    // Here data is an object, not encoded text as in the subscription frames. The socket stays
    // open unless the caller closes it.
    send(socket,
         {{"event", "pusher:error"}, {"data", QJsonObject{{"code", code}, {"message", message}}}});
}
