#pragma once

#include <QHostAddress>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QSet>

class QWebSocket;
class QWebSocketServer;

// A frame a client sent, as text and parsed.
struct FakePusherFrame {
    QString socketId;
    QString text;
    QJsonObject json; // empty when the text is not a JSON object
    bool valid = false;

    QString event() const { return json.value(QLatin1String("event")).toString(); }
    QString channel() const { return json.value(QLatin1String("channel")).toString(); }
    // `data` as sent; a JSON text is decoded.
    QJsonValue data() const;
};

// A client event ("client-...") a client sent on a channel it is subscribed to.
struct FakeClientEvent {
    QString socketId;
    QString channel;
    QString event;
    QJsonValue data;
};

// A WebSocket server speaking the Pusher channel protocol, version 7, at /app/<app key>.
class FakePusherServer : public QObject {
    Q_OBJECT
public:
    FakePusherServer(const QString& appKey, const QString& appSecret, QObject* parent = nullptr);
    ~FakePusherServer() override;

    bool listen(const QHostAddress& address, quint16 port = 0);
    void close();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const;

    QString appKey() const { return appKey_; }
    QString appSecret() const { return appSecret_; }
    // The `auth` value that authorises `socketId` on `channel`.
    QString authToken(const QString& socketId, const QString& channel,
                      const QString& channelData = {}) const;

    // Sends the event to every subscriber of the channel, with `data` as a JSON text like a
    // Pusher server does (a string goes as it is). Returns how many connections got it.
    int pushEvent(const QString& channel, const QString& event, const QJsonValue& data);
    // Sends a client event to every subscriber as if a member with `senderUserId` had
    // whispered it on a presence channel (the frame names the sender, data as given).
    int relayAs(const QString& channel, const QString& event, const QJsonValue& data,
                const QJsonValue& senderUserId);
    // Sends a text frame as it is to every connection (to feed clients malformed frames).
    void sendRawFrame(const QString& text);
    // Sends pusher:ping to every connection.
    void pingClients();

    int connectionCount() const { return int(connections_.size()); }
    QStringList socketIds() const;
    // Channels with at least one subscriber, sorted.
    QStringList subscriptions() const;
    bool isSubscribed(const QString& channel) const { return subscriberCount(channel) > 0; }
    int subscriberCount(const QString& channel) const;

    const QList<FakePusherFrame>& receivedFrames() const { return frames_; }
    QList<FakePusherFrame> framesWithEvent(const QString& event) const;
    const QList<FakeClientEvent>& clientEvents() const { return clientEvents_; }
    void clearReceivedFrames();

    // Closes every connection: with a close frame ("going away"), or abruptly like a lost
    // network when `abrupt`.
    void dropAllConnections(bool abrupt = false);
    // When off, pings go unanswered, so a client's pong time-out runs out.
    void setAnswerPings(bool answer) { answerPings_ = answer; }
    bool answersPings() const { return answerPings_; }
    void setActivityTimeout(int seconds) { activityTimeout_ = seconds; }

signals:
    void clientConnected(const QString& socketId);
    void clientDisconnected(const QString& socketId);
    void frameReceived(const FakePusherFrame& frame);
    void subscribed(const QString& channel);
    void subscriptionRejected(const QString& channel, const QString& reason);
    void unsubscribed(const QString& channel);
    void clientEventReceived(const QString& channel, const QString& event, const QJsonValue& data);

private:
    struct Member {
        QJsonValue userId;
        QJsonValue userInfo;
    };
    struct Connection {
        QWebSocket* socket = nullptr;
        QString socketId;
        QSet<QString> channels;
        QHash<QString, Member> members; // presence channel -> who this connection is there
    };

    void acceptConnections();
    void onTextMessage(QWebSocket* socket, const QString& text);
    void subscribe(Connection& connection, const QJsonObject& data);
    void unsubscribe(Connection& connection, const QString& channel);
    void relayClientEvent(Connection& connection, const QString& event, const QJsonObject& frame);
    void removeConnection(QWebSocket* socket);
    void leaveChannel(const Connection& connection, const QString& channel);

    Connection* find(QWebSocket* socket);
    QList<QWebSocket*> subscribersOf(const QString& channel, QWebSocket* except = nullptr) const;
    QJsonObject presenceOf(const QString& channel) const;
    bool hasMember(const QString& channel, const QJsonValue& userId,
                   QWebSocket* except = nullptr) const;
    void send(QWebSocket* socket, const QJsonObject& frame);
    void sendError(QWebSocket* socket, const QJsonValue& code, const QString& message);

    QString appKey_;
    QString appSecret_;
    QWebSocketServer* server_;
    QString error_;
    QList<Connection> connections_;
    QList<FakePusherFrame> frames_;
    QList<FakeClientEvent> clientEvents_;
    int nextConnection_ = 0;
    int activityTimeout_ = 30;
    bool answerPings_ = true;
};
