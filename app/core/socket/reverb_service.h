#pragma once

#include "core/socket/reverb_channel_subscription.h"
#include "core/socket/reverb_event_handler.h"
#include "core/socket/reverb_stream_subscription.h"
#include "framework/async/time_source.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QObject;
class QWebSocket;
class ReverbAuthService;
class SocketCompletion;

// Why a connect attempt failed (dial error or time-out, handshake time-out, the socket
// ending or failing before the handshake).
class ReverbConnectError : public std::runtime_error {
public:
    explicit ReverbConnectError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The session's one realtime connection: a WebSocket speaking the Pusher channel protocol,
// version 7. It connects with a handshake, keeps itself alive with ping and pong,
// reconnects with jittered back-off, and on the channel side subscribes channels (shared by
// reference counts, authorised when private or presence), re-opens them after every
// handshake, dispatches events to bound handlers and sends client events.
//
// Everything runs on the UI thread, except that frames of backgroundFrameChars or more are
// parsed on a pool thread: frames arriving meanwhile wait behind it, so events are handled
// in the order received. Create it with create(); it stays alive while an operation of it
// is running (a frame being parsed does not keep it).
class ReverbService : public std::enable_shared_from_this<ReverbService> {
public:
    // Opens a WebSocket to the address and completes with it connected (ownership passes
    // to the service); fails with ReverbConnectError.
    using SocketConnector = std::function<QCoro::Task<QWebSocket*>(QUrl)>;
    // True while the application is in the foreground.
    using ForegroundTest = std::function<bool()>;
    // Uniform doubles in [0, 1), for the reconnect jitter.
    using RandomSource = std::function<double()>;

    static constexpr std::int64_t connectTimeoutMs = 10000;
    static constexpr std::int64_t handshakeTimeoutMs = 10000;
    static constexpr std::int64_t heartbeatIntervalMs = 15000;
    static constexpr std::int64_t pongTimeoutMs = 10000;
    // Reconnect and channel-authorisation delays in seconds, by attempt.
    static constexpr int backoffSeconds[] = {2, 4, 8, 16, 30};
    static constexpr int maxChannelAuthRetries = 5;
    // Sent as the `client` query parameter.
    static constexpr char clientName[] = "velmora-qt";
    static constexpr char closedBeforeHandshake[] = "WebSocket closed before handshake";
    // From this many characters a frame (and its event data) is parsed off the UI thread.
    static constexpr qsizetype backgroundFrameChars = 256 * 1024;

    // `time` (the session's TimeSource) must outlive the service.
    static std::shared_ptr<ReverbService> create(std::shared_ptr<ReverbAuthService> auth,
                                                 ForegroundTest isForeground, TimeSource& time);
    ~ReverbService();
    ReverbService(const ReverbService&) = delete;
    ReverbService& operator=(const ReverbService&) = delete;

    // --- connection ---

    // Completes when the handshake is done, or at once when disposed, already connected or
    // connecting, or cancelled by disconnect(). Fails with ReverbConnectError when dialling
    // or the handshake fails; a reconnect is then already scheduled.
    QCoro::Task<void> connect();
    // Connects now with a fresh back-off; never fails.
    QCoro::Task<void> ensureConnected();
    // Closes the connection without reconnecting; bound handlers are removed, the wanted
    // channels are kept.
    QCoro::Task<void> disconnect();
    // Ends the service for good; a second call does nothing.
    QCoro::Task<void> dispose();
    // Replays a connected signal held back while the application was in the background.
    void onUserPresent();
    // Calls `listener` after every completed handshake while in the foreground, and once on
    // onUserPresent() when a signal was held back. Inactive after dispose().
    ReverbStreamSubscription onConnected(std::function<void()> listener);
    // Called when an open connection ends without disconnect() asking for it: the server
    // went away or the network dropped. One listener; an empty function removes it.
    void setOnConnectionLost(std::function<void()> listener) {
        onConnectionLost_ = std::move(listener);
    }

    bool isConnected() const { return connected_; }
    bool isConnecting() const { return connecting_; }
    bool isDisposed() const { return disposed_; }
    const QString& socketId() const { return socketId_; }
    std::int64_t reconnectAttempts() const { return reconnectAttempts_; }
    bool hasPendingReconnect() const;
    // A ping went out and its pong has not arrived yet.
    bool isAwaitingPong() const;
    // Frames received and not handled yet: one being parsed off the UI thread and those
    // waiting behind it.
    int pendingFrames() const { return int(inbox_.size()); }
    std::int64_t connectGeneration() const { return connectGeneration_; }
    TimeSource& timeSource() const { return time_; }

    // The address a connect dials, built from the socket settings (Env).
    static QUrl socketAddress();

    // --- channels ---

    // Takes one reference on the channel; opens it when it is new (deferred until the next
    // handshake while disconnected).
    QCoro::Task<void> subscribe(QString channel);
    // Drops one reference; the last one unsubscribes and removes every handler on it.
    void unsubscribe(const QString& channel);
    // Binds `handlers` and subscribes; on failure the handlers are unbound again.
    QCoro::Task<ReverbChannelSubscription> subscribeWithAutoReconnect(QString channel,
                                                                      ReverbHandlerMap handlers);
    // Binds without subscribing, for a channel another owner holds.
    ReverbChannelSubscription bindOnly(const QString& channel, const ReverbHandlerMap& handlers);
    // Without `callback` removes every handler of the event; with it, its first occurrence.
    void unbind(const QString& channel, const QString& event,
                const ReverbEventHandler& callback = {});
    // Sends a "client-…" event on a confirmed private or presence channel; false (logged)
    // when refused or not handed to the socket. Never queued.
    bool sendClientEvent(const QString& channel, const QJsonObject& payload, const QString& event);
    bool isChannelConfirmed(const QString& channel) const;
    // Calls `listener` each time the server confirms a subscription to `channel` (after
    // every handshake that re-opens it), from then on: client events on it can go out.
    ReverbStreamSubscription onChannelConfirmed(const QString& channel,
                                                std::function<void()> listener);

    bool isChannelActive(const QString& channel) const { return activeSet_.contains(channel); }
    // Wanted channels in the order they were first subscribed.
    QStringList activeChannels() const { return activeOrder_; }
    int subscriberCount(const QString& channel) const { return subscriberCounts_.value(channel); }
    int handlerCount(const QString& channel, const QString& event) const;
    bool hasPendingChannelRetry(const QString& channel) const {
        return channelRetryTimers_.contains(channel);
    }

    // --- seams for tests ---
    void setSocketConnector(SocketConnector connector) { connector_ = std::move(connector); }
    void setRandomSource(RandomSource random) { random_ = std::move(random); }
    // The default connector: QWebSocket, no sub-protocols, no extra headers.
    static QCoro::Task<QWebSocket*> openWebSocket(QUrl url);

private:
    friend class ReverbServiceProbe; // test and benchmark access to the receive path

    ReverbService(std::shared_ptr<ReverbAuthService> auth, ForegroundTest isForeground,
                  TimeSource& time);

    QCoro::Task<QWebSocket*> dial(QUrl url);
    QCoro::Task<void> awaitHandshake(std::shared_ptr<SocketCompletion> handshake);
    void listenTo(QWebSocket* socket);
    // Starts closing; a socket that has not ended after a grace period is aborted.
    void closeSocket(QWebSocket* socket);
    QCoro::Task<void> closeAndWait(QWebSocket* socket);
    QCoro::Task<void> reconnectNow();

    struct ReadFrame;

    bool send(const QString& event, const QString& channel, const QJsonValue& data);
    void onMessage(const QString& raw);
    // Parses a frame; touches nothing of the service, so it may run on any thread.
    static ReadFrame readFrame(const QString& raw, bool withEventData);
    // readFrame's object, or why the text is not a frame (for the probe).
    static std::optional<QString> readFrameObject(const QString& raw, QJsonObject& frame);
    void handleFrame(const QString& raw, const ReadFrame& read);
    QCoro::Task<void> drainInbox();
    // Drops the frames not handled yet; a parse still running is left to end unheard.
    void dropInbox();
    void handleConnectionEstablished(const QJsonObject& frame);
    void startHeartbeat();
    void armPongTimeout();
    void handlePongTimeout();
    void onError(QWebSocket* socket, const QString& error);
    void onDone(QWebSocket* socket);
    void clearSocketState();
    void scheduleReconnect();
    void cancelTimer(TimeSource::TimerId& id);
    void emitConnected();
    void emitChannelConfirmed(const QString& channel);

    QCoro::Task<void> openChannel(QString channel);
    QCoro::Task<void> reopenChannel(QString channel);
    QCoro::Task<void> retryChannel(QString channel);
    void scheduleChannelRetry(const QString& channel);
    void resubscribeActiveChannels();
    void cancelChannelRetries();
    void dispatchEvent(const ReadFrame& read);
    // Counts the event for the burst's log line, written when the event loop's turn is over.
    void noteEvent(const QString& event, const QString& channel);
    void writeEventSummary();
    void bind(const QString& channel, const ReverbHandlerMap& handlers);

    std::shared_ptr<ReverbAuthService> auth_;
    TimeSource& time_;
    // Context of timers and sockets: both end with the service.
    std::unique_ptr<QObject> lifetime_;
    QWebSocket* socket_ = nullptr;
    QString socketId_;
    TimeSource::TimerId heartbeatTimer_ = 0;
    TimeSource::TimerId pongTimer_ = 0;
    TimeSource::TimerId reconnectTimer_ = 0;
    bool connected_ = false;
    bool connecting_ = false;
    bool manualDisconnect_ = false;
    bool disposed_ = false;
    std::int64_t connectGeneration_ = 0;
    std::int64_t reconnectAttempts_ = 0;
    RandomSource random_;
    std::shared_ptr<SocketCompletion> handshake_;

    QHash<QString, QHash<QString, QList<ReverbEventHandler>>> handlers_;
    QHash<QString, int> subscriberCounts_;
    QStringList activeOrder_;
    QSet<QString> activeSet_;
    QSet<QString> confirmedChannels_;
    QHash<QString, std::int64_t> channelGenerations_;
    QHash<QString, TimeSource::TimerId> channelRetryTimers_;
    QHash<QString, int> channelAuthAttempts_;

    std::map<std::uint64_t, std::function<void()>> connectedListeners_;
    std::map<std::uint64_t, std::pair<QString, std::function<void()>>> confirmedListeners_;
    std::function<void()> onConnectionLost_;
    std::uint64_t nextListenerId_ = 1;
    bool connectedSignalClosed_ = false;

    SocketConnector connector_;
    ForegroundTest isForeground_;
    bool deferredResync_ = false;

    // Frames in arrival order while one is parsed in the background; the guard is renewed
    // whenever they are dropped, so a parse that ends later hands nothing over.
    std::deque<QString> inbox_;
    bool draining_ = false;
    LifetimeGuard inboxGuard_;

    // Events dispatched in this turn of the event loop, by event and channel in the order
    // first seen: one log line per burst instead of one per event, which cost as much as the
    // dispatch itself.
    struct EventTally {
        QString event;
        QString channel;
        int count = 0;
    };
    std::vector<EventTally> eventTally_;
    int talliedEvents_ = 0;
};
