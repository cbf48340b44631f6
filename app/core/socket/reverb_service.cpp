/*
 * Keeps one WebSocket to a Pusher-protocol server alive and routes its events to handlers bound by
 * channel and event name. connect() dials, attaches the socket's signals and waits for the
 * handshake frame, which re-opens the active channels, tells the listeners and starts the
 * heartbeat. Incoming text passes through onMessage(), readFrame() and handleFrame(); big frames
 * are parsed on a pool thread while later ones queue behind them. When a socket ends,
 * clearSocketState() resets what belonged to it and scheduleReconnect() sets the next try. After a
 * wait, coroutines compare a generation, socket id or token, since the connection may have changed
 * meanwhile.
 */
#include "core/socket/reverb_service.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/socket/reverb_auth_service.h"
#include "core/socket/socket_channels.h"
#include "core/socket/socket_completion.h"
#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"
#include "shared/env.h"
#include "utils/background/background_task.h"
#include "utils/common/json_text.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QObject>
#include <QRandomGenerator>
#include <QStringBuilder>
#include <QThreadPool>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// ANSI sequences for terminal colour. logColoured() closes with the reset, so the colour does not
// run on into later lines.
const QString kRed = QStringLiteral("\x1B[31m");
const QString kGreen = QStringLiteral("\x1B[32m");
const QString kMagenta = QStringLiteral("\x1B[35m");
const QString kReverbServiceReset = QStringLiteral("\x1B[0m");

// A socket asked to close gets this long to end by itself before it is aborted: a dead
// network never answers the close handshake.
constexpr std::int64_t closeGraceMs = 5000;

// A burst touching more event and channel pairs than this is written out at once, so
// counting stays a short scan.
constexpr std::size_t maxEventTallyEntries = 16;

// Reverb lines are tagged in their text, not by a log name.
const auto reverbLog = [](const QString& message) {
    devLog(QStringLiteral("[ReverbService] ") + message);
};

void logColoured(const QString& colour, const QString& message) {
    devLog(QStringLiteral("[ReverbService] ") % colour % message % kReverbServiceReset);
}

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

QByteArray jsonText(const QJsonValue& value) {
    return compactJsonText(value).toUtf8();
}

// A frame with its keys in protocol order: event, channel (when given), data.
QByteArray encodeFrame(const QString& event, const QString& channel, const QJsonValue& data) {
    // The keys are joined by hand because a QJsonObject would write them sorted by name, with
    // channel first. jsonText() still does the quoting: event a on channel b with an empty object
    // gives {"event":"a","channel":"b","data":{}}.
    QByteArray text = QByteArrayLiteral("{\"event\":") + jsonText(event);
    // The test is isNull() and not isEmpty(): QString() leaves the key out, while an empty but
    // non-null name would be written as "".
    if (!channel.isNull()) {
        text += QByteArrayLiteral(",\"channel\":") + jsonText(channel);
    }
    text += QByteArrayLiteral(",\"data\":") + jsonText(data) + '}';
    return text;
}

// Event data as handlers receive it: JSON decoded, or the text itself when it is not JSON.
QJsonValue decodeEventData(const QJsonValue& data) {
    // Data that already arrived as JSON, or is missing, passes through unchanged.
    if (!data.isString()) {
        return data;
    }
    const QByteArray text = data.toString().toUtf8();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError) {
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    }
    // A bare scalar ("42", "\"text\"", "true") is JSON too.
    const QJsonDocument scalar =
        QJsonDocument::fromJson(QByteArrayLiteral("[") + text + QByteArrayLiteral("]"), &error);
    // Exactly one element must come back. The text 42 is parsed as [42] and gives the number 42,
    // while 1,2 gives two elements and an empty text none, so both of these stay texts.
    if (error.error == QJsonParseError::NoError && scalar.array().size() == 1) {
        return scalar.array().first();
    }
    return data;
}

bool isJsonSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Index just past the closing quote of the JSON text opening at `at`, or -1.
qsizetype skipJsonText(QStringView json, qsizetype at) {
    // The character after a backslash is jumped over, so an escaped quote does not end the text.
    // For "a\"b" opening at 0, the backslash at 2 skips the quote at 3, and the quote at 5 ends
    // the text, giving 6.
    for (qsizetype i = at + 1; i < json.size(); ++i) {
        if (json[i] == u'\\') {
            ++i;
        } else if (json[i] == u'"') {
            return i + 1;
        }
    }
    return -1;
}

// Index just past the value starting at `at` (containers skipped whole), or -1. Does not
// check the value: the JSON parser still reads it.
qsizetype skipJsonValue(QStringView json, qsizetype at) {
    // One counter serves both kinds of bracket, so a mismatched pair such as [} counts as closed
    // and is left for the JSON parser to reject. In [1,{"a":"]"}], the bracket inside the text is
    // skipped with its text, and the result is 13, the index of the last comma.
    int depth = 0;
    qsizetype i = at;
    while (i < json.size()) {
        const QChar c = json[i];
        if (c == u'"') {
            i = skipJsonText(json, i);
            if (i < 0 || depth == 0) {
                return i;
            }
            continue;
        }
        if (c == u'{' || c == u'[') {
            ++depth;
        } else if (c == u'}' || c == u']') {
            // A closing bracket at depth 0 belongs to the container around the value and is left
            // for the caller: in {"a":1} the value 1 starts at 5 and ends at 6, where the brace
            // stands.
            if (depth == 0) {
                return i;
            }
            if (--depth == 0) {
                return i + 1;
            }
        } else if (depth == 0 && (c == u',' || isJsonSpace(c))) {
            return i;
        }
        ++i;
    }
    return -1;
}

// Where the text value of the frame's one top-level "data" member lies, quotes left out;
// nothing when the frame does not read plainly that way.
std::optional<std::pair<qsizetype, qsizetype>> topLevelDataText(QStringView json) {
    qsizetype i = 0;
    const auto skipSpace = [&] {
        while (i < json.size() && isJsonSpace(json[i])) {
            ++i;
        }
    };
    skipSpace();
    if (i >= json.size() || json[i] != u'{') {
        return std::nullopt;
    }
    ++i;
    std::optional<std::pair<qsizetype, qsizetype>> found;
    for (;;) {
        skipSpace();
        if (i >= json.size() || json[i] != u'"') {
            return std::nullopt;
        }
        const qsizetype keyEnd = skipJsonText(json, i);
        if (keyEnd < 0) {
            return std::nullopt;
        }
        // keyEnd lies just past the closing quote, so two quotes come off the length: for "event"
        // opening at 1, keyEnd is 8 and the five characters from index 2 are taken.
        const QStringView key = json.sliced(i + 1, keyEnd - i - 2);
        if (key.contains(u'\\')) {
            return std::nullopt; // an escaped key could spell "data" too
        }
        i = keyEnd;
        skipSpace();
        if (i >= json.size() || json[i] != u':') {
            return std::nullopt;
        }
        ++i;
        skipSpace();
        const qsizetype valueStart = i;
        const qsizetype valueEnd = skipJsonValue(json, i);
        if (valueEnd < 0) {
            return std::nullopt;
        }
        if (key == u"data") {
            // A second "data" key, or one whose value is not a text, sends the frame to the full
            // parse. valueStart is a valid index here, because skipJsonValue() would have returned
            // -1 at the end of the text.
            if (found || json[valueStart] != u'"') {
                return std::nullopt;
            }
            // The span leaves out both quotes: in {"event":"a","data":"{}"} the value runs from 20
            // to 24, so the span is 21 to 23.
            found = std::pair{valueStart + 1, valueEnd - 1};
        }
        i = valueEnd;
        skipSpace();
        if (i < json.size() && json[i] == u',') {
            ++i;
        } else if (i < json.size() && json[i] == u'}') {
            // Text after this brace is not looked at here; readFrame() passes it on to the JSON
            // parser with the rest of the frame.
            return found;
        } else {
            return std::nullopt;
        }
    }
}

// The `user_id` a server adds to a relayed client event: a text or a whole number; any
// other value counts as absent.
std::optional<QString> frameUserId(const QJsonObject& frame) {
    const QJsonValue value = frame.value(QLatin1String("user_id"));
    if (value.isString()) {
        return value.toString();
    }
    if (value.isDouble()) {
        const double number = value.toDouble();
        // JSON numbers arrive as doubles, so 42.0 becomes "42", while 4.5 counts as absent.
        if (std::isfinite(number) && number == std::floor(number)) {
            return QString::number(qint64(number));
        }
    }
    return std::nullopt;
}

// The events the service answers itself; every other one goes to the bound handlers.
bool isProtocolEvent(const QString& event) {
    // handleFrame() tests the same names, and the two must stay in step: this list also decides
    // whether a background parse decodes the data and whether it keeps the raw text for the log.
    return event == QLatin1String("pusher:connection_established") ||
           event == QLatin1String("pusher:ping") || event == QLatin1String("pusher:pong") ||
           event == QLatin1String("pusher_internal:subscription_succeeded") ||
           event == QLatin1String("pusher:error");
}

// The preparations of the prepared handlers bound now, by channel and event: copied to
// the thread that parses a big frame.
using Preparation = std::shared_ptr<const ReverbEventHandler::PrepareFunction>;
using Preparations = QHash<QString, QHash<QString, QList<Preparation>>>;

// Only shared pointers are copied, so the pool thread does not read handlers_, which the UI thread
// may change meanwhile. A handler bound after this call is not in the copy and prepares its data
// at dispatch instead.
Preparations preparationsOf(const QHash<QString, QHash<QString, QList<ReverbEventHandler>>>& all) {
    Preparations found;
    for (auto channel = all.cbegin(); channel != all.cend(); ++channel) {
        for (auto event = channel->cbegin(); event != channel->cend(); ++event) {
            for (const ReverbEventHandler& handler : *event) {
                if (handler.preparation()) {
                    found[channel.key()][event.key()].append(handler.preparation());
                }
            }
        }
    }
    return found;
}

// Carries a complaint about a malformed frame up to the catch in handleFrame(), which logs it and
// leaves the connection open.
class FrameError : public std::runtime_error {
public:
    explicit FrameError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The state a dial shares with the coroutine that runs the connector.
struct DialState {
    SocketCompletion done;
    QWebSocket* socket = nullptr;
    // Set on time-out. It tells the connector's coroutine that nobody will take the socket, so it
    // has to get rid of one that still arrives.
    bool abandoned = false;
};

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

std::shared_ptr<ReverbService> ReverbService::create(std::shared_ptr<ReverbAuthService> auth,
                                                     ForegroundTest isForeground,
                                                     TimeSource& time) {
    // The object must be owned by a shared_ptr from the start, because its coroutines call
    // shared_from_this() to stay alive across their waits.
    return std::shared_ptr<ReverbService>(
        new ReverbService(std::move(auth), std::move(isForeground), time));
}

// lifetime_ becomes the parent of the dialled sockets and the context of the service's timers and
// queued calls. The random source gives numbers from 0 up to but not including 1, which
// scheduleReconnect() turns into its jitter.
ReverbService::ReverbService(std::shared_ptr<ReverbAuthService> auth, ForegroundTest isForeground,
                             TimeSource& time)
    : auth_(std::move(auth)), time_(time), lifetime_(std::make_unique<QObject>()),
      random_([] { return QRandomGenerator::global()->generateDouble(); }),
      connector_(&ReverbService::openWebSocket), isForeground_(std::move(isForeground)) {
}

ReverbService::~ReverbService() {
    // The burst's line would have been written after this turn; the service ends before.
    writeEventSummary();
    // A frame still being parsed finds nobody to hand it to.
    inboxGuard_.end();
    cancelTimer(heartbeatTimer_);
    cancelTimer(pongTimer_);
    cancelTimer(reconnectTimer_);
    cancelChannelRetries();
    // Sockets end first, while every member is still alive, and without reaching back into
    // the service.
    for (QWebSocket* socket : lifetime_->findChildren<QWebSocket*>()) {
        // Disconnected first, because abort() can emit disconnected at once, and the slot from
        // listenTo() would then run onDone() on a service that is being destroyed.
        QObject::disconnect(socket, nullptr, nullptr, nullptr);
        socket->abort();
    }
    lifetime_.reset();
}

// --- connection ---

QUrl ReverbService::socketAddress() {
    const QString setting = Env::webSocketURL().trimmed();
    QUrl configured(setting);
    if (configured.host().isEmpty()) {
        // A bare host name ("realtime.example.com").
        configured = QUrl(QStringLiteral("wss://") + setting);
    }
    const QString host = configured.host();
    if (host.isEmpty()) {
        throw ReverbConnectError(QStringLiteral("SOCKET_URL has no host"));
    }
    const QString key = Env::reverbAppKey();
    if (key.isEmpty()) {
        throw ReverbConnectError(QStringLiteral("SOCKET_APP_KEY is not set"));
    }

    QUrl url;
    url.setScheme(QStringLiteral("wss"));
    url.setHost(host);
    // Loopback (tests, the dev backend) keeps its scheme and port, so it can run on a free
    // port without TLS.
    if (isLoopbackHost(host)) {
        const QString scheme = configured.scheme().toLower();
        if (scheme == QLatin1String("ws") || scheme == QLatin1String("wss")) {
            url.setScheme(scheme);
        }
        // port() is -1 when the setting names none, and setPort(-1) leaves the port out of the
        // address.
        url.setPort(configured.port());
    }
    // The key is percent-encoded first, so a/b becomes a%2Fb and does not add a path segment.
    // TolerantMode keeps that escape, while the default DecodedMode would encode the percent sign
    // once more.
    url.setPath(QStringLiteral("/app/") + QString::fromLatin1(QUrl::toPercentEncoding(key)),
                QUrl::TolerantMode);
    url.setQuery(QStringLiteral("protocol=7&client=") + QString::fromLatin1(clientName) +
                 QStringLiteral("&version=1.0"));
    return url;
}

// The default connector. It gives an open socket without a parent, which dial() then sets, and it
// has no time limit of its own: dial() stops waiting after connectTimeoutMs and leaves it behind.
QCoro::Task<QWebSocket*> ReverbService::openWebSocket(QUrl url) {
    auto* socket = new QWebSocket();
    auto opened = std::make_shared<SocketCompletion>();
    SocketCompletion* completion = opened.get();
    QObject::connect(socket, &QWebSocket::connected, completion, &SocketCompletion::complete);
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error),
                     completion, [completion, socket] { completion->fail(socket->errorString()); });
    QObject::connect(socket, &QWebSocket::disconnected, completion, [completion, socket] {
        completion->fail(socket->errorString().isEmpty()
                             ? QStringLiteral("WebSocket closed while connecting")
                             : socket->errorString());
    });
    socket->open(url);
    // open() may settle the completion before it returns; a wait for the settled signal started
    // after that would have nothing to wake it.
    if (opened->isPending()) {
        auto waiting =
            waitForSignal(completion, &SocketCompletion::settled, RealTimeSource::instance(), -1);
        co_await waiting;
    }
    // From here on the socket's signals must not reach the completion, which goes away with this
    // coroutine.
    QObject::disconnect(socket, nullptr, completion, nullptr);
    if (opened->error()) {
        // deleteLater() rather than delete, since the coroutine may have been resumed from inside
        // one of the socket's own signals.
        socket->deleteLater();
        throw ReverbConnectError(*opened->error());
    }
    co_return socket;
}

QCoro::Task<void> ReverbService::connect() {
    // Keeps the service alive until the coroutine ends, even if the caller drops its pointer
    // during a wait.
    const std::shared_ptr<ReverbService> self = shared_from_this();
    if (disposed_) {
        reverbLog(QStringLiteral("Cannot connect — service disposed"));
        co_return;
    }
    if (connected_ || connecting_) {
        reverbLog(QStringLiteral("Already connected or connecting"));
        co_return;
    }
    // Set before the first wait, so that a second connect() stops at the check above.
    connecting_ = true;
    const std::int64_t generation = connectGeneration_;
    const auto endAttempt = [this, generation] {
        // disconnect() raises the generation and clears connecting_ itself. An attempt from before
        // it must leave the flag alone, as a newer attempt may have set it by now.
        if (connectGeneration_ == generation) {
            connecting_ = false;
        }
    };

    if (QWebSocket* stale = socket_) {
        // A dead connection whose end has not arrived: its end is ignored from now on.
        clearSocketState();
        closeSocket(stale);
    }

    QWebSocket* attempt = nullptr;
    // co_await is not allowed in a catch block, so the reason is kept here and the socket is
    // closed further down.
    std::optional<QString> failure;
    try {
        const QUrl url = socketAddress();
        reverbLog(QStringLiteral("Connecting to: ") + url.host());
        QCoro::Task<QWebSocket*> dialing = dial(url);
        attempt = co_await dialing;
        if (connectGeneration_ == generation) {
            socket_ = attempt;
            // handshake_ must be in place before listenTo(), because the frame that completes it
            // can arrive as soon as the signals are attached.
            auto handshake = std::make_shared<SocketCompletion>();
            handshake_ = handshake;
            listenTo(attempt);
            reverbLog(QStringLiteral("WebSocket connected, waiting for handshake..."));
            QCoro::Task<void> waiting = awaitHandshake(handshake);
            co_await waiting;
            endAttempt();
            co_return;
        }
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }

    if (!failure) {
        // disconnect() ran while dialling.
        reverbLog(QStringLiteral("Connect cancelled while dialing — closing socket"));
        QCoro::Task<void> closing = closeAndWait(attempt);
        co_await closing;
        endAttempt();
        co_return;
    }
    // An attempt overtaken by disconnect() ends quietly, with no throw and no reconnect. This path
    // is also taken when disconnect() comes during the handshake: clearSocketState() fails the
    // completion, and awaitHandshake() throws.
    if (connectGeneration_ != generation) {
        reverbLog(QStringLiteral("Connect cancelled: ") + *failure);
        if (attempt) {
            QCoro::Task<void> closing = closeAndWait(attempt);
            co_await closing;
        }
        endAttempt();
        co_return;
    }
    reverbLog(QStringLiteral("Connection failed: ") + *failure);
    if (attempt) {
        QCoro::Task<void> closing = closeAndWait(attempt);
        co_await closing;
        // Closing an open socket also runs onDone(), which has then cleared the state. This covers
        // a socket that was already closed and gave no further signal.
        if (socket_ == attempt) {
            socket_ = nullptr;
        }
    }
    handshake_.reset();
    // onDone() may have set the timer already, and scheduleReconnect() then leaves it as it is.
    // The throw below reports this one attempt; the service itself goes on trying.
    if (!manualDisconnect_) {
        scheduleReconnect();
    }
    endAttempt();
    throw ReverbConnectError(*failure);
}

QCoro::Task<QWebSocket*> ReverbService::dial(QUrl url) {
    // Shared with the coroutine below, which may still be running after a time-out has ended
    // dial().
    auto state = std::make_shared<DialState>();
    // Runs on its own so that a time-out can leave it behind; a socket that arrives after the
    // time-out is closed at once.
    const auto run = [](SocketConnector connector, QUrl target,
                        std::shared_ptr<DialState> dial) -> QCoro::Task<void> {
        try {
            QCoro::Task<QWebSocket*> opening = connector(target);
            QWebSocket* socket = co_await opening;
            if (dial->abandoned) {
                if (socket) {
                    socket->abort();
                    socket->deleteLater();
                }
                co_return;
            }
            dial->socket = socket;
            dial->done.complete();
        } catch (...) {
            dial->done.fail(exceptionText(std::current_exception()));
        }
    };
    // The lambda captures nothing and takes its values as parameters, which the coroutine keeps in
    // its own frame; captures would dangle once dial() has returned. The task starts at once and
    // goes on although its handle is dropped here.
    run(connector_, url, state);
    if (state->done.isPending()) {
        auto waiting =
            waitForSignal(&state->done, &SocketCompletion::settled, time_, connectTimeoutMs);
        co_await waiting;
    }
    // Still pending after the wait means that the time ran out. With abandoned set, the socket is
    // the coroutine's to close and not the caller's.
    if (state->done.isPending()) {
        state->abandoned = true;
        throw ReverbConnectError(
            QStringLiteral("Connection timed out after %1 ms").arg(connectTimeoutMs));
    }
    if (state->done.error()) {
        throw ReverbConnectError(*state->done.error());
    }
    if (!state->socket) {
        throw ReverbConnectError(QStringLiteral("The socket connector gave no socket"));
    }
    // The parent lets the destructor find the socket among the children of lifetime_ and abort it.
    state->socket->setParent(lifetime_.get());
    co_return state->socket;
}

// The pointer is taken by value because clearSocketState() may drop handshake_ during the wait.
// handleConnectionEstablished() completes it; onError() or clearSocketState() fails it. A failure
// and a time-out both throw, which brings connect() to its clean-up.
QCoro::Task<void> ReverbService::awaitHandshake(std::shared_ptr<SocketCompletion> handshake) {
    if (handshake->isPending()) {
        auto waiting =
            waitForSignal(handshake.get(), &SocketCompletion::settled, time_, handshakeTimeoutMs);
        co_await waiting;
    }
    if (handshake->isPending()) {
        throw ReverbConnectError(
            QStringLiteral("Handshake timed out after %1 ms").arg(handshakeTimeoutMs));
    }
    if (handshake->error()) {
        throw ReverbConnectError(*handshake->error());
    }
}

// Each slot compares its socket with socket_, here or in onError() and onDone(). A replaced socket
// may still deliver a frame or its end, and neither may touch the state of the newer connection.
void ReverbService::listenTo(QWebSocket* socket) {
    QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                     [this, socket](const QString& text) {
                         if (socket == socket_) {
                             onMessage(text);
                         }
                     });
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket,
                     [this, socket] { onError(socket, socket->errorString()); });
    QObject::connect(socket, &QWebSocket::disconnected, socket, [this, socket] {
        onDone(socket);
        socket->deleteLater();
    });
}

void ReverbService::closeSocket(QWebSocket* socket) {
    // An unconnected socket has no disconnected signal to come, so the deletion hooked up below
    // would not be triggered.
    if (!socket || socket->state() == QAbstractSocket::UnconnectedState) {
        return;
    }
    QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater,
                     Qt::UniqueConnection);
    // abort() drops the connection without a close handshake, which leads to the disconnected
    // signal that deletes the socket.
    time_.singleShot(closeGraceMs, socket, [socket] { socket->abort(); });
    socket->close();
}

QCoro::Task<void> ReverbService::closeAndWait(QWebSocket* socket) {
    if (!socket) {
        co_return;
    }
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        co_return;
    }
    // The wait is set up before the close, so an end that comes during close() is not missed. It
    // has no limit of its own; the abort in closeSocket() bounds it to about closeGraceMs.
    auto waiting = waitForSignal(socket, &QWebSocket::disconnected, time_, -1);
    closeSocket(socket);
    co_await waiting;
}

// Skips the back-off: the pending timer is cancelled, the attempt count starts from zero and the
// dial begins now. A failure is logged and not thrown, so a caller may drop the task.
QCoro::Task<void> ReverbService::ensureConnected() {
    const std::shared_ptr<ReverbService> self = shared_from_this();
    if (disposed_ || connected_ || connecting_) {
        co_return;
    }
    cancelTimer(reconnectTimer_);
    reconnectAttempts_ = 0;
    std::optional<QString> failure;
    try {
        QCoro::Task<void> connecting = connect();
        co_await connecting;
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    if (failure) {
        reverbLog(QStringLiteral("ensureConnected failed: ") + *failure +
                  QStringLiteral(" — retry scheduled"));
        // connect() has normally set the timer before it threw, and this call then changes
        // nothing.
        scheduleReconnect();
    }
}

QCoro::Task<void> ReverbService::disconnect() {
    const std::shared_ptr<ReverbService> self = shared_from_this();
    manualDisconnect_ = true;
    // A connect() that is waiting compares this number when it resumes, and so learns that it was
    // overtaken.
    ++connectGeneration_;
    cancelTimer(reconnectTimer_);
    reconnectAttempts_ = 0;
    QWebSocket* socket = socket_;
    // Emptying socket_ before the close makes onDone() take the coming end for that of a replaced
    // socket, so no reconnect follows.
    clearSocketState();
    if (socket) {
        reverbLog(QStringLiteral("Disconnecting..."));
        QCoro::Task<void> closing = closeAndWait(socket);
        co_await closing;
    }
    connecting_ = false;
    manualDisconnect_ = false;
    // Drops the handlers of all channels; a later dispose() of their handles finds nothing to
    // unbind.
    handlers_.clear();
    reverbLog(QStringLiteral("Disconnected"));
}

QCoro::Task<void> ReverbService::dispose() {
    const std::shared_ptr<ReverbService> self = shared_from_this();
    if (disposed_) {
        co_return;
    }
    // Set before disconnect() runs, so that connect(), scheduleReconnect() and
    // scheduleChannelRetry() refuse new work during the wait below.
    disposed_ = true;
    cancelTimer(reconnectTimer_);
    QCoro::Task<void> disconnecting = disconnect();
    co_await disconnecting;
    connectedSignalClosed_ = true;
    connectedListeners_.clear();
    confirmedListeners_.clear();
    onConnectionLost_ = nullptr;
    subscriberCounts_.clear();
    activeOrder_.clear();
    activeSet_.clear();
    reverbLog(QStringLiteral("Disposed"));
}

// Makes up for the connected signal that handleConnectionEstablished() held back in the
// background. The flag is cleared first, so one return to the app replays it once.
void ReverbService::onUserPresent() {
    if (!deferredResync_) {
        return;
    }
    deferredResync_ = false;
    if (disposed_ || connectedSignalClosed_) {
        return;
    }
    reverbLog(QStringLiteral("Replaying resync deferred while backgrounded"));
    emitConnected();
}

ReverbStreamSubscription ReverbService::onConnected(std::function<void()> listener) {
    if (connectedSignalClosed_) {
        return {};
    }
    const std::uint64_t id = nextListenerId_++;
    connectedListeners_.emplace(id, std::move(listener));
    // The subscription holds only a weak pointer, so it may outlive the service; cancelling it
    // then does nothing.
    std::weak_ptr<ReverbService> weak = weak_from_this();
    return ReverbStreamSubscription([weak, id] {
        if (const auto service = weak.lock()) {
            service->connectedListeners_.erase(id);
        }
    });
}

void ReverbService::emitConnected() {
    // Works from a snapshot of the ids: a listener added during the round waits for the next one,
    // and one removed meanwhile is skipped by the lookup below.
    std::vector<std::uint64_t> ids;
    ids.reserve(connectedListeners_.size());
    for (const auto& entry : connectedListeners_) {
        ids.push_back(entry.first);
    }
    for (const std::uint64_t id : ids) {
        // A listener may cancel others (or itself) while we go.
        const auto it = connectedListeners_.find(id);
        if (it == connectedListeners_.end()) {
            continue;
        }
        // Copied, because a listener that cancels itself would otherwise destroy the function
        // while it runs.
        const std::function<void()> listener = it->second;
        listener();
    }
}

ReverbStreamSubscription ReverbService::onChannelConfirmed(const QString& channel,
                                                           std::function<void()> listener) {
    if (disposed_) {
        return {};
    }
    const std::uint64_t id = nextListenerId_++;
    confirmedListeners_.emplace(id, std::make_pair(channel, std::move(listener)));
    std::weak_ptr<ReverbService> weak = weak_from_this();
    return ReverbStreamSubscription([weak, id] {
        if (const auto service = weak.lock()) {
            service->confirmedListeners_.erase(id);
        }
    });
}

// Runs whenever the server confirms the channel, so also after a reconnect has re-opened it. The
// ids are collected first for the same reason as in emitConnected().
void ReverbService::emitChannelConfirmed(const QString& channel) {
    std::vector<std::uint64_t> ids;
    for (const auto& entry : confirmedListeners_) {
        if (entry.second.first == channel) {
            ids.push_back(entry.first);
        }
    }
    for (const std::uint64_t id : ids) {
        // A listener may cancel others (or itself) while we go.
        const auto it = confirmedListeners_.find(id);
        if (it == confirmedListeners_.end()) {
            continue;
        }
        const std::function<void()> listener = it->second.second;
        listener();
    }
}

// The time source is asked too, so an id whose timer is no longer active does not count as pending
// and hold up scheduleReconnect().
bool ReverbService::hasPendingReconnect() const {
    return reconnectTimer_ != 0 && time_.isActive(reconnectTimer_);
}

bool ReverbService::isAwaitingPong() const {
    return pongTimer_ != 0 && time_.isActive(pongTimer_);
}

// True means that the text was handed to the socket, not that the server has it. A failure is only
// reported here; the reconnect comes from the socket's end or from the pong time-out.
bool ReverbService::send(const QString& event, const QString& channel, const QJsonValue& data) {
    if (!socket_) {
        reverbLog(QStringLiteral("Cannot send — socket is null"));
        return false;
    }
    if (socket_->state() != QAbstractSocket::ConnectedState) {
        reverbLog(QStringLiteral("Send failed — socket presumed dead: socket is not open"));
        return false;
    }
    const QString text = QString::fromUtf8(encodeFrame(event, channel, data));
    if (socket_->sendTextMessage(text) < 0) {
        reverbLog(QStringLiteral("Send failed — socket presumed dead: ") + socket_->errorString());
        return false;
    }
    return true;
}

// A frame as parsed: the object, or why it is not a valid frame, and for a big frame the
// event data decoded as well (it is a JSON text inside the JSON frame).
struct ReverbService::ReadFrame {
    QJsonObject frame;
    QString event;
    QString channel;
    // Set only by a background parse, for a valid frame that goes to the handlers. drainInbox()
    // takes its presence as the mark of a big frame.
    std::optional<QJsonValue> data;
    // When this is set, handleFrame() throws it before it looks at the event.
    std::optional<QString> error;
    // The text, kept only by a background parse and only for its log lines.
    QString raw;
    // What prepared handlers made of `data` during a background parse.
    std::vector<std::pair<std::shared_ptr<const ReverbEventHandler::PrepareFunction>,
                          ReverbEventHandler::Prepared>>
        prepared;
};

// Runs on the UI thread or on a pool thread, so it must work from its arguments alone and not
// touch the state of the service.
ReverbService::ReadFrame ReverbService::readFrame(const QString& raw, bool withEventData) {
    ReadFrame read;
    QJsonParseError parseError;
    QJsonDocument document;
    // A server event carries its data as a JSON text inside the frame, and the JSON parser
    // copies an escaped text one character at a time: most of a frame's cost. That text is
    // unescaped here and the rest of the frame parsed without it; a frame that does not
    // read plainly gets the whole parse, which also words what is wrong.
    std::optional<QString> dataText;
    if (const auto span = topLevelDataText(raw)) {
        const QStringView text(raw);
        dataText = decodeJsonStringBody(text.sliced(span->first, span->second - span->first));
        if (dataText) {
            // The frame is put together again around an empty text. {"event":"a","data":"{}"} with
            // the span 21 to 23 becomes {"event":"a","data":""}, and the unescaped {} is put back
            // once the rest is parsed.
            QString rest;
            rest.reserve(raw.size() - (span->second - span->first));
            rest.append(text.first(span->first));
            rest.append(text.sliced(span->second));
            document = QJsonDocument::fromJson(rest.toUtf8(), &parseError);
            // Without dataText the full parse below runs, so the error speaks of the frame as it
            // was received.
            if (parseError.error != QJsonParseError::NoError) {
                dataText.reset();
            }
        }
    }
    if (!dataText) {
        document = QJsonDocument::fromJson(raw.toUtf8(), &parseError);
    }
    if (parseError.error != QJsonParseError::NoError) {
        read.error = parseError.errorString();
        return read;
    }
    if (!document.isObject()) {
        read.error = QStringLiteral("frame is not a JSON object");
        return read;
    }
    read.frame = document.object();
    if (dataText) {
        read.frame.insert(QLatin1String("data"), *dataText);
    }
    const QJsonValue eventValue = read.frame.value(QLatin1String("event"));
    // A missing event is let through and becomes an empty name, while a null or a number is an
    // error. The channel differs in that it may be null as well.
    if (!eventValue.isUndefined() && !eventValue.isString()) {
        read.error = QStringLiteral("event is not a text");
        return read;
    }
    const QJsonValue channelValue = read.frame.value(QLatin1String("channel"));
    if (!channelValue.isUndefined() && !channelValue.isNull() && !channelValue.isString()) {
        read.error = QStringLiteral("channel is not a text");
        return read;
    }
    read.event = eventValue.toString();
    read.channel = channelValue.toString();
    // Data of protocol events stays in the frame undecoded, since handleFrame() reads it from
    // there.
    if (withEventData && !isProtocolEvent(read.event)) {
        read.data = decodeEventData(read.frame.value(QLatin1String("data")));
    }
    return read;
}

std::optional<QString> ReverbService::readFrameObject(const QString& raw, QJsonObject& frame) {
    ReadFrame read = readFrame(raw, false);
    frame = std::move(read.frame);
    return read.error;
}

void ReverbService::onMessage(const QString& raw) {
    // The usual small frame with nothing waiting is handled at once, as it always was.
    if (inbox_.empty() && raw.size() < backgroundFrameChars) {
        handleFrame(raw, readFrame(raw, false));
        return;
    }
    // A small frame queues too when others are waiting, or it would overtake the big one being
    // parsed.
    inbox_.push_back(raw);
    // One drain runs at a time; if it is already going, its loop reaches this frame in turn.
    if (!draining_) {
        drainInbox();
    }
}

QCoro::Task<void> ReverbService::drainInbox() {
    draining_ = true;
    // Renewed when the connection ends and gone with the service: after a wait, nothing of
    // the service is touched unless it still holds.
    const LifetimeToken alive = inboxGuard_.token();
    while (alive && !inbox_.empty()) {
        // The head stays queued while it is parsed, so later frames keep waiting behind it.
        QString raw = std::move(inbox_.front());
        ReadFrame read;
        if (raw.size() >= backgroundFrameChars) {
            try {
                // The text goes with the work and is freed there too; it comes back only
                // when a log line may quote it.
                QCoro::Task<ReadFrame> reading = runInBackground<ReadFrame>(
                    [text = std::move(raw), preparations = preparationsOf(handlers_)]() mutable {
                        ReadFrame parsed = readFrame(text, true);
                        if (parsed.data) {
                            // Its text form is not needed any more; dropped here, not on
                            // the UI thread.
                            parsed.frame.remove(QLatin1String("data"));
                            // These are the preparations of handlers bound when the parse began.
                            // Each result is stored next to its preparation pointer, by which
                            // dispatchEvent() finds it again.
                            for (const auto& prepare :
                                 preparations.value(parsed.channel).value(parsed.event)) {
                                try {
                                    parsed.prepared.emplace_back(prepare, (*prepare)(*parsed.data));
                                } catch (...) {
                                    // Its handler reads the data itself and reports the fault.
                                }
                            }
                        }
                        // Only the error line in handleFrame() quotes the raw text, and it is
                        // meant for bad frames and protocol events; dispatchEvent() reports the
                        // faults of its handlers itself.
                        if (parsed.error || isProtocolEvent(parsed.event)) {
                            parsed.raw = std::move(text);
                        }
                        return parsed;
                    });
                read = co_await reading;
            } catch (const std::exception& error) {
                read = ReadFrame{};
                read.error = QString::fromUtf8(error.what());
            }
            // Once the token has lapsed, the service may be gone or the queue may belong to a new
            // connection, so even draining_ is left alone.
            if (!alive) {
                co_return;
            }
            raw = std::move(read.raw);
        } else {
            read = readFrame(raw, false);
        }
        // Taken off before the handlers run: one that ends the connection empties the queue
        // through dropInbox(), and popping after that would hit an empty queue.
        inbox_.pop_front();
        const bool big = read.data.has_value();
        // A handler may end the connection or the service; the loop test sees it.
        handleFrame(raw, read);
        if (big) {
            // Freeing a decoded event of many megabytes takes milliseconds; what handlers
            // kept of it stays shared with them.
            QThreadPool::globalInstance()->start([doomed = std::move(read)] {});
        }
    }
    // If the token has lapsed, dropInbox() has already reset the flag, and a newer drain may have
    // set it again.
    if (alive) {
        draining_ = false;
    }
}

void ReverbService::dropInbox() {
    if (!inbox_.empty()) {
        reverbLog(QStringLiteral("Dropping %1 frame(s) received before the connection ended")
                      .arg(inbox_.size()));
    }
    inbox_.clear();
    draining_ = false;
    // Ends the token held by a drain that is waiting for its background parse, whose result is
    // then thrown away.
    inboxGuard_.renew();
}

void ReverbService::handleFrame(const QString& raw, const ReadFrame& read) {
    try {
        if (read.error) {
            // Thrown so that parse errors and a malformed handshake share the one log line below.
            throw FrameError(*read.error);
        }
        const QString& event = read.event;
        if (event == QLatin1String("pusher:connection_established")) {
            handleConnectionEstablished(read.frame);
        } else if (event == QLatin1String("pusher:ping")) {
            send(QStringLiteral("pusher:pong"), QString(), QJsonObject());
        } else if (event == QLatin1String("pusher:pong")) {
            // Stops only the pong time-out; the next heartbeat tick starts it again.
            cancelTimer(pongTimer_);
        } else if (event == QLatin1String("pusher_internal:subscription_succeeded")) {
            if (!read.channel.isEmpty()) {
                // sendClientEvent() refuses a channel until it is in this set. It is added before
                // the listeners run, so that they can send at once.
                confirmedChannels_.insert(read.channel);
                emitChannelConfirmed(read.channel);
            }
        } else if (event == QLatin1String("pusher:error")) {
            const QJsonValue data = read.frame.value(QLatin1String("data"));
            reverbLog(QStringLiteral("Pusher error: ") +
                      (data.isString() ? data.toString() : QString::fromUtf8(jsonText(data))));
        } else {
            dispatchEvent(read);
        }
    } catch (const std::exception& error) {
        logColoured(kRed, QStringLiteral("Error parsing message: ") +
                              QString::fromUtf8(error.what()) + QStringLiteral(" — raw: ") + raw);
    }
}

void ReverbService::handleConnectionEstablished(const QJsonObject& frame) {
    const QJsonValue data = frame.value(QLatin1String("data"));
    QJsonObject payload;
    if (data.isObject()) {
        payload = data.toObject();
    } else if (data.isUndefined() || data.isNull() || data.isString()) {
        // Missing or null data counts as an empty object. The connection then goes on with an
        // empty socket id, under which openChannel() defers subscriptions and sendClientEvent()
        // refuses to send.
        const QString text = data.isString() ? data.toString() : QStringLiteral("{}");
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
            throw FrameError(QStringLiteral("handshake data is not a JSON object"));
        }
        payload = document.object();
    } else {
        throw FrameError(QStringLiteral("handshake data is not a text"));
    }
    const QJsonValue socketId = payload.value(QLatin1String("socket_id"));
    socketId_ = socketId.isString() ? socketId.toString() : QString();

    connected_ = true;
    // A finished handshake, not merely an open socket, ends the back-off, so a server that accepts
    // connections and drops them early still moves the service on through the delay table.
    reconnectAttempts_ = 0;
    cancelTimer(reconnectTimer_);
    reverbLog(QStringLiteral("Connected — socket_id: ") +
              (socketId_.isEmpty() ? QStringLiteral("null") : socketId_));

    // The waiting connect resumes last, as if it ran after this frame: the channels are
    // already re-opened and the heartbeat runs when its caller goes on.
    const std::shared_ptr<SocketCompletion> handshake = handshake_;
    // The channels begin to re-open before the listeners run, but each goes on by itself, so a
    // private one may still be waiting for its authorisation when they do. A listener may also
    // disconnect and clear handshake_, which the copy above outlasts.
    resubscribeActiveChannels();
    // Without a foreground test the app counts as in front. In the background only a flag is set,
    // so several reconnects there lead to one replay by onUserPresent().
    if (!disposed_ && !connectedSignalClosed_) {
        if (!isForeground_ || isForeground_()) {
            emitConnected();
        } else {
            deferredResync_ = true;
        }
    }
    startHeartbeat();
    if (handshake) {
        handshake->complete();
    }
}

void ReverbService::startHeartbeat() {
    cancelTimer(heartbeatTimer_);
    // Each tick while connected sends a ping and starts the pong time-out anew, and a pong cancels
    // it. An open socket over a dead network is noticed this way, as it may give no error by
    // itself.
    heartbeatTimer_ = time_.periodic(heartbeatIntervalMs, lifetime_.get(), [this] {
        if (!connected_) {
            return;
        }
        send(QStringLiteral("pusher:ping"), QString(), QJsonObject());
        armPongTimeout();
    });
}

void ReverbService::armPongTimeout() {
    cancelTimer(pongTimer_);
    pongTimer_ = time_.singleShot(pongTimeoutMs, lifetime_.get(), [this] {
        // The timer has fired, so its id is cleared to keep later calls from cancelling a spent
        // one.
        pongTimer_ = 0;
        handlePongTimeout();
    });
}

void ReverbService::handlePongTimeout() {
    if (disposed_ || manualDisconnect_) {
        return;
    }
    reverbLog(QStringLiteral("Pong timeout — connection presumed dead, forcing reconnect"));
    cancelTimer(pongTimer_);
    cancelTimer(heartbeatTimer_);
    // Cleared now because the socket's end can take until the abort after closeGraceMs; client
    // events are refused in the meantime.
    connected_ = false;
    // The socket's end arrives through onDone, which schedules the reconnect.
    closeSocket(socket_);
}

void ReverbService::onError(QWebSocket* socket, const QString& error) {
    if (socket != socket_) {
        return;
    }
    reverbLog(QStringLiteral("WebSocket error: ") + error);
    connected_ = false;
    // Taken out of handshake_ before fail(), so clearSocketState() does not fail it a second time
    // when the socket's end follows. The reconnect is left to that end or to the waiting
    // connect().
    if (const std::shared_ptr<SocketCompletion> handshake = std::exchange(handshake_, nullptr)) {
        handshake->fail(error);
    }
}

void ReverbService::onDone(QWebSocket* socket) {
    if (socket != socket_) {
        reverbLog(QStringLiteral("Ignoring close of a replaced socket"));
        return;
    }
    reverbLog(QStringLiteral("WebSocket closed"));
    // Cleared before the callback below, so code that it runs finds the service disconnected.
    clearSocketState();
    if (!manualDisconnect_) {
        scheduleReconnect();
        if (onConnectionLost_ && !disposed_) {
            // Copied, as the callback may replace onConnectionLost_ while it runs.
            const std::function<void()> lost = onConnectionLost_;
            lost();
        }
    }
}

// Resets what belongs to one connection and keeps the active channels, their counts and their
// handlers, which the next handshake builds on. Emptying socketId_ also makes an authorisation
// under way stale for openChannel().
void ReverbService::clearSocketState() {
    dropInbox();
    cancelTimer(heartbeatTimer_);
    cancelTimer(pongTimer_);
    connected_ = false;
    socketId_.clear();
    socket_ = nullptr;
    confirmedChannels_.clear();
    cancelChannelRetries();
    // Failed last: the waiting connect resumes into a state that is already clear.
    if (const std::shared_ptr<SocketCompletion> handshake = std::exchange(handshake_, nullptr)) {
        handshake->fail(QString::fromLatin1(closedBeforeHandshake));
    }
}

void ReverbService::scheduleReconnect() {
    // One timer at a time: onDone(), connect() and ensureConnected() may all react to the same
    // loss, and only the first call counts as an attempt.
    if (disposed_ || hasPendingReconnect()) {
        return;
    }
    // The count is read before it goes up, so the first try uses the first entry of the table;
    // once past the end, the last entry stays in use.
    const std::size_t index =
        std::size_t(std::clamp<std::int64_t>(reconnectAttempts_, 0, std::size(backoffSeconds) - 1));
    const std::int64_t baseMs = std::int64_t(backoffSeconds[index]) * 1000;
    const double r = random_ ? random_() : 0.5;
    // Moves the delay by up to 20 percent either way, so that many clients do not all come back at
    // once. With a base of 10000 ms, r = 0 gives 8000, r = 0.5 gives 10000 and r = 0.75 gives
    // 11000.
    const std::int64_t jitterMs = std::lround(double(baseMs) * 0.2 * (2.0 * r - 1.0));
    const std::int64_t delayMs = baseMs + jitterMs;
    ++reconnectAttempts_;
    reverbLog(QStringLiteral("Reconnect attempt %1 in %2ms").arg(reconnectAttempts_).arg(delayMs));
    reconnectTimer_ = time_.singleShot(delayMs, lifetime_.get(), [this] {
        reconnectTimer_ = 0;
        // Another path, such as ensureConnected(), may have started or finished a connection since
        // the timer was set.
        if (connected_ || connecting_) {
            return;
        }
        reconnectNow();
    });
}

// The timer drops this task, so a failure has to end here as a log line; connect() has set the
// next timer before it throws.
QCoro::Task<void> ReverbService::reconnectNow() {
    const std::shared_ptr<ReverbService> self = shared_from_this();
    std::optional<QString> failure;
    try {
        QCoro::Task<void> connecting = connect();
        co_await connecting;
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    if (failure) {
        reverbLog(QStringLiteral("Reconnect failed: ") + *failure +
                  QStringLiteral(" — next attempt scheduled"));
    }
}

// An id of 0 stands for no timer, which makes repeated calls harmless.
void ReverbService::cancelTimer(TimeSource::TimerId& id) {
    if (id != 0) {
        time_.cancel(id);
        id = 0;
    }
}

// --- channels ---

QCoro::Task<void> ReverbService::subscribe(QString channel) {
    const std::shared_ptr<ReverbService> self = shared_from_this();
    // Each call counts, also for a channel that is already open: the first makes the count 1 and
    // opens the channel, the second makes it 2 and returns. Each needs its own unsubscribe().
    const int count = subscriberCounts_.value(channel) + 1;
    subscriberCounts_.insert(channel, count);
    if (activeSet_.contains(channel)) {
        reverbLog(QStringLiteral("Reusing channel %1 (subscribers: %2)").arg(channel).arg(count));
        co_return;
    }
    // Recorded before the channel is opened, so one asked for while offline is opened by
    // resubscribeActiveChannels() after the handshake.
    activeSet_.insert(channel);
    activeOrder_.append(channel);
    QCoro::Task<void> opening = openChannel(channel);
    co_await opening;
}

QCoro::Task<void> ReverbService::openChannel(QString channel) {
    const std::shared_ptr<ReverbService> self = shared_from_this();
    // This is not a failure: an active channel is opened again as soon as a handshake brings a
    // socket id.
    if (socketId_.isEmpty()) {
        reverbLog(QStringLiteral("Deferring subscribe to ") + channel +
                  QStringLiteral(" — not connected"));
        co_return;
    }
    reverbLog(QStringLiteral("Subscribing to: ") + channel);
    if (!SocketChannels::needsAuth(channel)) {
        send(QStringLiteral("pusher:subscribe"), QString(),
             QJsonObject{{QStringLiteral("channel"), channel}});
        co_return;
    }
    // The generation and the socket id are noted before the wait, to tell afterwards whether the
    // reply still fits.
    const std::int64_t generation = channelGenerations_.value(channel);
    const QString socketId = socketId_;
    QMap<QString, QString> auth;
    if (auth_) {
        QCoro::Task<QMap<QString, QString>> authorizing = auth_->authorize(channel, socketId);
        auth = co_await authorizing;
    }
    // A new socket id means a reconnect, and the signature was asked for the old one. A changed
    // generation means that the channel was released during the wait. If it was then subscribed
    // again, it is back in activeSet_, but the generation went from 0 to 1, say, so this call
    // gives way to the newer one and only one subscribe is sent.
    if (socketId_ != socketId || channelGenerations_.value(channel) != generation ||
        !activeSet_.contains(channel)) {
        reverbLog(QStringLiteral("Dropping stale subscribe for: ") + channel);
        co_return;
    }
    // authorize() reports a failure as an empty map, and without an auth service the map is empty
    // as well.
    if (!auth.contains(QStringLiteral("auth"))) {
        reverbLog(QStringLiteral("Auth failed for: ") + channel);
        scheduleChannelRetry(channel);
        co_return;
    }
    channelAuthAttempts_.remove(channel);
    QJsonObject data{{QStringLiteral("auth"), auth.value(QStringLiteral("auth"))},
                     {QStringLiteral("channel"), channel}};
    if (auth.contains(QStringLiteral("channel_data"))) {
        data.insert(QStringLiteral("channel_data"), auth.value(QStringLiteral("channel_data")));
    }
    send(QStringLiteral("pusher:subscribe"), QString(), data);
}

void ReverbService::scheduleChannelRetry(const QString& channel) {
    if (disposed_) {
        return;
    }
    const int attempts = channelAuthAttempts_.value(channel);
    // The count covers the retries since the last successful authorisation or the last end of a
    // connection. At the limit the channel stays active, so the next handshake tries it again.
    if (attempts >= maxChannelAuthRetries) {
        reverbLog(QStringLiteral("Giving up auth for ") + channel +
                  QStringLiteral(" until reconnect"));
        return;
    }
    channelAuthAttempts_.insert(channel, attempts + 1);
    // attempts is used as an index without a clamp, so maxChannelAuthRetries must not be larger
    // than the number of entries in backoffSeconds.
    const int seconds = backoffSeconds[attempts];
    reverbLog(
        QStringLiteral("Auth retry %1 for %2 in %3s").arg(attempts + 1).arg(channel).arg(seconds));
    if (const auto pending = channelRetryTimers_.constFind(channel);
        pending != channelRetryTimers_.constEnd()) {
        // A channel has at most one retry waiting; the timer made below takes the old one's place
        // in the table.
        time_.cancel(*pending);
    }
    const TimeSource::TimerId timer =
        time_.singleShot(std::int64_t(seconds) * 1000, lifetime_.get(), [this, channel] {
            channelRetryTimers_.remove(channel);
            if (activeSet_.contains(channel)) {
                retryChannel(channel);
            }
        });
    channelRetryTimers_.insert(channel, timer);
}

// Started by a timer that drops the task, so an exception is caught and logged here. The channel
// is a copy, since the task outlives the timer's callback.
QCoro::Task<void> ReverbService::retryChannel(QString channel) {
    const std::shared_ptr<ReverbService> self = shared_from_this();
    std::optional<QString> failure;
    try {
        QCoro::Task<void> opening = openChannel(channel);
        co_await opening;
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    if (failure) {
        reverbLog(QStringLiteral("Auth retry failed for ") + channel + QStringLiteral(": ") +
                  *failure);
    }
}

// Started without anyone waiting, so a channel that fails is logged by itself and does not hold up
// the others.
QCoro::Task<void> ReverbService::reopenChannel(QString channel) {
    const std::shared_ptr<ReverbService> self = shared_from_this();
    std::optional<QString> failure;
    try {
        QCoro::Task<void> opening = openChannel(channel);
        co_await opening;
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    if (failure) {
        reverbLog(QStringLiteral("Re-open failed for ") + channel + QStringLiteral(": ") +
                  *failure);
    }
}

void ReverbService::resubscribeActiveChannels() {
    if (activeOrder_.isEmpty()) {
        return;
    }
    reverbLog(QStringLiteral("Re-opening %1 channel(s) after connect").arg(activeOrder_.size()));
    // Copied, because starting a task runs openChannel() up to its first wait inside this loop,
    // and the list must not change under it.
    const QStringList snapshot = activeOrder_;
    for (const QString& channel : snapshot) {
        reopenChannel(channel);
    }
}

void ReverbService::cancelChannelRetries() {
    for (const TimeSource::TimerId timer : std::as_const(channelRetryTimers_)) {
        time_.cancel(timer);
    }
    channelRetryTimers_.clear();
    // With the counts gone, each channel has its full number of authorisation retries on the next
    // connection.
    channelAuthAttempts_.clear();
}

void ReverbService::unsubscribe(const QString& channel) {
    const int count = subscriberCounts_.value(channel);
    // With two subscribers the first call lowers the count to 1 and stops here, and the second
    // releases the channel. A call for a channel with no count goes through the release too.
    if (count > 1) {
        subscriberCounts_.insert(channel, count - 1);
        reverbLog(QStringLiteral("Released %1 (subscribers left: %2) — kept alive")
                      .arg(channel)
                      .arg(count - 1));
        return;
    }
    subscriberCounts_.remove(channel);
    if (activeSet_.remove(channel)) {
        activeOrder_.removeOne(channel);
    }
    // Raised and kept, not removed, so an openChannel() still waiting for its authorisation sees
    // the change even when the channel has been subscribed again.
    channelGenerations_.insert(channel, channelGenerations_.value(channel) + 1);
    if (const auto pending = channelRetryTimers_.constFind(channel);
        pending != channelRetryTimers_.constEnd()) {
        time_.cancel(*pending);
        channelRetryTimers_.remove(channel);
    }
    channelAuthAttempts_.remove(channel);
    confirmedChannels_.remove(channel);
    // Without an open socket send() only logs and returns false, and the local release goes on.
    send(QStringLiteral("pusher:unsubscribe"), QString(),
         QJsonObject{{QStringLiteral("channel"), channel}});
    // Drops every handler left on the channel, including those that others added through
    // bindOnly().
    handlers_.remove(channel);
    reverbLog(QStringLiteral("Unsubscribed from: ") + channel);
}

void ReverbService::bind(const QString& channel, const ReverbHandlerMap& handlers) {
    auto& events = handlers_[channel];
    for (const auto& [event, handler] : handlers) {
        // There is no test for duplicates: a handler bound twice runs twice, and each unbind()
        // takes one of them away.
        events[event].append(handler);
        reverbLog(QStringLiteral("Bound ") + quoted(event) + QStringLiteral(" on ") +
                  quoted(channel));
    }
}

QCoro::Task<ReverbChannelSubscription>
ReverbService::subscribeWithAutoReconnect(QString channel, ReverbHandlerMap handlers) {
    const std::shared_ptr<ReverbService> self = shared_from_this();
    // Bound before subscribing, so an event that follows the confirmation at once finds its
    // handlers.
    bind(channel, handlers);
    std::exception_ptr failure;
    try {
        QCoro::Task<void> subscribing = subscribe(channel);
        co_await subscribing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Undoes the binding and the count that subscribe() took, so the caller gets either a
        // handle or an exception with nothing to release.
        for (const auto& [event, handler] : handlers) {
            unbind(channel, event, handler);
        }
        unsubscribe(channel);
        std::rethrow_exception(failure);
    }
    // The handle holds the service weakly, so owners that keep one do not keep the service alive.
    co_return ReverbChannelSubscription(weak_from_this(), channel, std::move(handlers));
}

ReverbChannelSubscription ReverbService::bindOnly(const QString& channel,
                                                  const ReverbHandlerMap& handlers) {
    // No subscriber is counted here, so the events depend on another owner keeping the channel
    // subscribed. Releasing the channel through this handle would give back that owner's count.
    bind(channel, handlers);
    return ReverbChannelSubscription(weak_from_this(), channel, handlers);
}

void ReverbService::unbind(const QString& channel, const QString& event,
                           const ReverbEventHandler& callback) {
    const auto channelIt = handlers_.find(channel);
    if (channelIt == handlers_.end()) {
        return;
    }
    const auto eventIt = channelIt->find(event);
    if (eventIt == channelIt->end()) {
        return;
    }
    // An empty handler stands for the whole event and removes all of its handlers.
    if (!callback) {
        channelIt->erase(eventIt);
        return;
    }
    eventIt->removeOne(callback);
}

int ReverbService::handlerCount(const QString& channel, const QString& event) const {
    return int(handlers_.value(channel).value(event).size());
}

bool ReverbService::isChannelConfirmed(const QString& channel) const {
    return confirmedChannels_.contains(channel);
}

void ReverbService::dispatchEvent(const ReadFrame& read) {
    const QJsonObject& frame = read.frame;
    const QString& event = read.event;
    const QString& channel = read.channel;
    // Counted before the lookup, so events that nobody handles show up in the log too.
    noteEvent(event, channel);

    const auto channelIt = handlers_.constFind(channel);
    if (channelIt == handlers_.constEnd()) {
        return;
    }
    const auto eventIt = channelIt->constFind(event);
    if (eventIt == channelIt->constEnd()) {
        return;
    }
    // A copy: callbacks may bind or unbind while we go.
    const QList<ReverbEventHandler> callbacks = *eventIt;
    // Decoded once for all handlers, and only when the event has an entry; a background parse has
    // done it already.
    const QJsonValue data =
        read.data ? *read.data : decodeEventData(frame.value(QLatin1String("data")));
    const std::optional<QString> senderUserId = frameUserId(frame);
    for (const ReverbEventHandler& callback : callbacks) {
        // Caught for each handler, so one that throws does not keep the event from the rest.
        try {
            // Matches a result by the preparation pointer stored with it. A plain handler has a
            // null preparation, which the list does not hold; one bound during the parse, or whose
            // preparation threw, is not listed either. These take the ordinary call, which for a
            // prepared handler does both halves on this thread.
            const auto made = std::find_if(
                read.prepared.cbegin(), read.prepared.cend(),
                [&callback](const auto& entry) { return entry.first == callback.preparation(); });
            if (made != read.prepared.cend()) {
                callback.consume(data, made->second);
            } else {
                callback(data, senderUserId);
            }
        } catch (const std::exception& error) {
            reverbLog(QStringLiteral("Callback error for ") + event + QStringLiteral(": ") +
                      QString::fromUtf8(error.what()));
        } catch (...) {
            reverbLog(QStringLiteral("Callback error for ") + event +
                      QStringLiteral(": unknown error"));
        }
    }
}

void ReverbService::noteEvent(const QString& event, const QString& channel) {
    if (talliedEvents_ == 0) {
        // Runs once the frames already received in this turn are handled; dropped with the
        // service, whose destructor writes what is left.
        QMetaObject::invokeMethod(
            lifetime_.get(), [this] { writeEventSummary(); }, Qt::QueuedConnection);
    }
    ++talliedEvents_;
    for (EventTally& entry : eventTally_) {
        if (entry.event == event && entry.channel == channel) {
            ++entry.count;
            return;
        }
    }
    eventTally_.push_back({event, channel, 1});
    // Writing sets the tally back to zero, so the next event queues another summary call; a queued
    // call that finds nothing tallied returns at once.
    if (eventTally_.size() >= maxEventTallyEntries) {
        writeEventSummary();
    }
}

void ReverbService::writeEventSummary() {
    if (talliedEvents_ == 0) {
        return;
    }
    QString line;
    if (talliedEvents_ == 1) {
        // A lone event reads as it always did.
        const EventTally& only = eventTally_.front();
        line = QStringLiteral("Event: ") % only.event % QStringLiteral(" on ") % only.channel;
    } else {
        // Three a and one b on channel c read as "Events: 4 — 3 × a on c, 1 × b on c", in the
        // order in which each pair was first seen.
        line = QStringLiteral("Events: %1 —").arg(talliedEvents_);
        for (std::size_t i = 0; i < eventTally_.size(); ++i) {
            const EventTally& entry = eventTally_[i];
            line += (i == 0 ? QStringLiteral(" ") : QStringLiteral(", ")) %
                    QString::number(entry.count) % QStringLiteral(" × ") % entry.event %
                    QStringLiteral(" on ") % entry.channel;
        }
    }
    eventTally_.clear();
    talliedEvents_ = 0;
    logColoured(kGreen, line);
}

// Refuses first what the caller got wrong, the event name or the kind of channel, and then what
// the connection lacks. Nothing is queued on a refusal, so a caller that gets false has to send
// again if the event still matters.
bool ReverbService::sendClientEvent(const QString& channel, const QJsonObject& payload,
                                    const QString& event) {
    if (!event.startsWith(QLatin1String("client-"))) {
        reverbLog(QStringLiteral("Refusing non-client- event ") + quoted(event) +
                  QStringLiteral(" as a client event"));
        return false;
    }
    if (!SocketChannels::needsAuth(channel)) {
        reverbLog(QStringLiteral("Refusing client event on non-private/presence ") +
                  quoted(channel));
        return false;
    }
    if (!connected_ || socketId_.isEmpty()) {
        reverbLog(QStringLiteral("Cannot send client event ") + quoted(event) +
                  QStringLiteral(" — not connected"));
        return false;
    }
    // The set is emptied when a connection ends, so after a reconnect client events are refused
    // until the server confirms the channel anew.
    if (!confirmedChannels_.contains(channel)) {
        reverbLog(QStringLiteral("Cannot send client event ") + quoted(event) +
                  QStringLiteral(" — channel ") + quoted(channel) +
                  QStringLiteral(" not confirmed"));
        return false;
    }
    logColoured(kMagenta, QStringLiteral("→ Client Emit Event: ") +
                              QString::fromUtf8(encodeFrame(event, channel, payload)));
    return send(event, channel, payload);
}
