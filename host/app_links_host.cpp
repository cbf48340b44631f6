/*
 * Carries application links from the command line, later starts and system open events to one
 * event channel. A starting process tries handOff() first and calls listen() only if nobody took
 * its link, since listen() removes whatever socket is at that name. In the running process,
 * accepted sockets go through readLine() and open events through eventFilter(), and both end in
 * deliver(). That queues the link, and flush() empties the queue whenever a sink is present.
 */
#include "app_links_host.h"

#include "framework/channels/binary_messenger.h"
#include "framework/channels/event_channel.h"

#include <QCoreApplication>
#include <QFileOpenEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Longer lines are not links this program makes; the peer is cut off.
constexpr qint64 kMaxLinkLineBytes = 16 * 1024;
// Links kept while the application does not listen yet; the oldest go first.
constexpr qsizetype kMaxPendingLinks = 16;
// A peer that says nothing for this long is cut off.
constexpr int kPeerIdleMs = 5000;

const QByteArray kAnswerOk = QByteArrayLiteral("ok\n");
const QByteArray kAnswerIgnored = QByteArrayLiteral("ignored\n");

#ifdef Q_OS_UNIX
// Whether `folder` is a real folder of this user that no one else may enter; `create`
// makes it 0700 first where it is missing.
bool isPrivateRuntimeFolder(const QString& folder, bool create) {
    const QByteArray path = QFile::encodeName(folder);
    // An existing folder is no failure here: an earlier start may have made it, and the checks
    // below decide whether it is acceptable.
    if (create && ::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    // lstat: a link planted in its place is refused, not followed.
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}
#endif

} // namespace

QString AppLinksHost::runtimeFolder() {
#ifdef Q_OS_UNIX
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        // The runtime folder is checked but never created. If it is set and fails the check, the
        // result is empty, with no fall back to the temporary folder; handOff() and listen() then
        // both return false for the default name.
        if (isPrivateRuntimeFolder(runtime, false)) {
            return runtime;
        }
        qWarning().noquote() << "[AppLinks] XDG_RUNTIME_DIR is not a private folder of this user";
        return {};
    }
    const QString own =
        QDir(QDir::tempPath()).filePath(QStringLiteral("velmora-") + QString::number(::getuid()));
    if (isPrivateRuntimeFolder(own, true)) {
        return own;
    }
    qWarning().noquote() << "[AppLinks] refused" << own
                         << "as runtime folder: not a private folder of this user";
    return {};
#else
    return QDir::tempPath();
#endif
}

QString AppLinksHost::defaultServerName() {
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString()
                            : QDir(folder).filePath(QStringLiteral("velmora-app-links"));
}

std::optional<QUrl> AppLinksHost::linkFromArguments(const QStringList& arguments) {
    // Starts at 1 because argument 0 is the program itself. Arguments that are not links, such as
    // options, are skipped.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QUrl link(arguments.at(i), QUrl::StrictMode);
        if (isAppLink(link)) {
            return link;
        }
    }
    return std::nullopt;
}

bool AppLinksHost::isAppLink(const QUrl& link) {
    return link.isValid() &&
           link.scheme().compare(QLatin1String("velmora"), Qt::CaseInsensitive) == 0;
}

QString AppLinksHost::loggable(const QUrl& link) {
    return link.scheme() + QStringLiteral("://") + link.host();
}

AppLinksHost::AppLinksHost(QString serverName, QObject* parent)
    : QObject(parent), serverName_(std::move(serverName)) {
#ifdef Q_OS_UNIX
    peerUid_ = ::getuid();
#else
    peerUid_ = 0;
#endif
}

AppLinksHost::~AppLinksHost() {
    // The stream handlers capture this object, so they are replaced before it goes. The pointer is
    // null if the messenger was destroyed first.
    if (messenger_) {
        EventChannel(messenger_, channelName()).setStreamHandler({});
    }
}

bool AppLinksHost::isSameUser(const QLocalSocket& socket) const {
#ifdef Q_OS_UNIX
    struct ucred peer {};
    socklen_t length = sizeof(peer);
    // SO_PEERCRED has the kernel report the peer's credentials, so the answer does not depend on
    // anything the peer sends. A failed call or an unexpected length counts as a different user.
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                        &length) == 0 &&
           length == sizeof(peer) && peer.uid == peerUid_;
#else
    Q_UNUSED(socket);
    return true;
#endif
}

bool AppLinksHost::handOff(const std::optional<QUrl>& link, int timeoutMs) {
    if (serverName_.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    // Checked before anything is written, so a link never reaches a listener run by another user.
    if (!isSameUser(socket)) {
        qWarning().noquote() << "[AppLinks] the program listening at" << serverName_
                             << "runs as another user; nothing handed over";
        socket.abort();
        return false;
    }
    // Without a link the line is a lone newline, which readLine() takes as a request to come to
    // the front.
    QByteArray line = link ? link->toString(QUrl::FullyEncoded).toUtf8() : QByteArray();
    line += '\n';
    socket.write(line);
    socket.waitForBytesWritten(timeoutMs);
    // Each wait has its own timeout, so with the default 2000 ms the three together can block for
    // about 6 seconds. The answer's text is not examined, and silence is logged but still returns
    // true.
    if (!socket.waitForReadyRead(timeoutMs)) {
        qInfo().noquote() << "[AppLinks] the running program did not answer";
    }
    socket.disconnectFromServer();
    return true;
}

bool AppLinksHost::listen() {
    if (!server_) {
        server_ = new QLocalServer(this);
        // Only this user may connect: links can carry one-time codes.
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &AppLinksHost::acceptConnections);
    }
    // A repeated call must stop here: going on would remove the socket this process is itself
    // listening on.
    if (server_->isListening()) {
        return true;
    }
    if (serverName_.isEmpty()) {
        qWarning().noquote() << "[AppLinks] cannot take later starts: no private runtime folder";
        return false;
    }
    // Called after handOff() found nobody answering: a socket still there is stale.
    QLocalServer::removeServer(serverName_);
    if (!server_->listen(serverName_)) {
        qWarning().noquote() << "[AppLinks] cannot take later starts:" << server_->errorString();
        return false;
    }
    return true;
}

bool AppLinksHost::isListening() const {
    return server_ && server_->isListening();
}

void AppLinksHost::watchOpenEvents(QCoreApplication* application) {
    application->installEventFilter(this);
}

bool AppLinksHost::eventFilter(QObject* watched, QEvent* event) {
    // Only links of this program's scheme are consumed; other open events continue to their normal
    // receiver.
    if (event->type() == QEvent::FileOpen) {
        const QUrl link = static_cast<QFileOpenEvent*>(event)->url();
        if (isAppLink(link)) {
            deliver(link);
            emit activationRequested();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void AppLinksHost::attach(BinaryMessenger* messenger) {
    messenger_ = messenger;
    EventChannel(messenger, channelName())
        .setStreamHandler(
            [this](const EncodableValue&,
                   std::unique_ptr<EventSink> events) -> std::optional<StreamHandlerError> {
                // Storing the sink before flushing lets links that arrived earlier, such as the
                // one from the command line, go out as soon as the application listens.
                sink_ = std::move(events);
                flush();
                return std::nullopt;
            },
            [this](const EncodableValue&) -> std::optional<StreamHandlerError> {
                // With no sink, later links collect in the queue again until the next listen.
                sink_.reset();
                return std::nullopt;
            });
}

void AppLinksHost::deliver(const QUrl& link) {
    if (!isAppLink(link)) {
        qInfo().noquote() << "[AppLinks] ignored a link of scheme" << link.scheme();
        return;
    }
    qInfo().noquote() << "[AppLinks] link received:" << loggable(link);
    // Links are queued even when a sink exists, so there is one delivery path and order is kept.
    // With 16 waiting, a 17th pushes out the first.
    pending_.append(link.toString(QUrl::FullyEncoded));
    while (pending_.size() > kMaxPendingLinks) {
        pending_.removeFirst();
    }
    flush();
}

void AppLinksHost::flush() {
    if (!sink_) {
        return;
    }
    // The queue is emptied before sending, so a deliver() called from within success() cannot send
    // the same links twice.
    const QStringList links = std::exchange(pending_, {});
    for (const QString& link : links) {
        sink_->success(link);
    }
}

void AppLinksHost::acceptConnections() {
    // One signal may stand for several waiting connections, so the loop runs until none is left.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Connected before the user check, so that a refused socket is deleted too.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isSameUser(*socket)) {
            qInfo().noquote() << "[AppLinks] refused a connection from another user";
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readLine(socket); });
        // The socket is the timer's context, so the timer is dropped if the socket is deleted
        // sooner.
        QTimer::singleShot(kPeerIdleMs, socket, &QLocalSocket::abort);
        // The line may have arrived with the connection.
        readLine(socket);
    }
}

void AppLinksHost::readLine(QLocalSocket* socket) {
    // A partial line stays in the socket's buffer until the next readyRead. Without a newline,
    // more than 16384 waiting bytes end the connection, which bounds what a peer can make this
    // process hold.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxLinkLineBytes) {
            qInfo().noquote() << "[AppLinks] dropped an over-long message from a later start";
            socket->abort();
        }
        return;
    }
    // The extra byte leaves room for the newline after a line of the full permitted length.
    QByteArray line = socket->readLine(kMaxLinkLineBytes + 1);
    while (line.endsWith('\n') || line.endsWith('\r')) {
        line.chop(1);
    }
    if (line.isEmpty()) {
        emit activationRequested();
        socket->write(kAnswerOk);
    } else if (const QUrl link(QString::fromUtf8(line), QUrl::StrictMode); isAppLink(link)) {
        // The link is queued or sent before the window is asked for, the same order as in
        // eventFilter().
        deliver(link);
        emit activationRequested();
        socket->write(kAnswerOk);
    } else {
        qInfo().noquote() << "[AppLinks] ignored a message from a later start";
        socket->write(kAnswerIgnored);
    }
    // One line per start.
    socket->disconnectFromServer();
}
