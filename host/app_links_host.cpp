#include "app_links_host.h"

#include "framework/channels/binary_messenger.h"
#include "framework/channels/event_channel.h"

#include <QCoreApplication>
#include <QFileOpenEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#ifdef Q_OS_UNIX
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

} // namespace

QString AppLinksHost::defaultServerName() {
#ifdef Q_OS_UNIX
    const QString user = QString::number(::getuid());
#else
    QString user = qEnvironmentVariable("USERNAME");
    if (user.isEmpty()) {
        user = qEnvironmentVariable("USER");
    }
#endif
    return QStringLiteral("velmora-app-links-") + user;
}

std::optional<QUrl> AppLinksHost::linkFromArguments(const QStringList& arguments) {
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
}

AppLinksHost::~AppLinksHost() {
    if (messenger_) {
        EventChannel(messenger_, channelName()).setStreamHandler({});
    }
}

bool AppLinksHost::handOff(const std::optional<QUrl>& link, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    QByteArray line = link ? link->toString(QUrl::FullyEncoded).toUtf8() : QByteArray();
    line += '\n';
    socket.write(line);
    socket.waitForBytesWritten(timeoutMs);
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
    if (server_->isListening()) {
        return true;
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
                sink_ = std::move(events);
                flush();
                return std::nullopt;
            },
            [this](const EncodableValue&) -> std::optional<StreamHandlerError> {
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
    const QStringList links = std::exchange(pending_, {});
    for (const QString& link : links) {
        sink_->success(link);
    }
}

void AppLinksHost::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readLine(socket); });
        QTimer::singleShot(kPeerIdleMs, socket, &QLocalSocket::abort);
        // The line may have arrived with the connection.
        readLine(socket);
    }
}

void AppLinksHost::readLine(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxLinkLineBytes) {
            qInfo().noquote() << "[AppLinks] dropped an over-long message from a later start";
            socket->abort();
        }
        return;
    }
    QByteArray line = socket->readLine(kMaxLinkLineBytes + 1);
    while (line.endsWith('\n') || line.endsWith('\r')) {
        line.chop(1);
    }
    if (line.isEmpty()) {
        emit activationRequested();
        socket->write(kAnswerOk);
    } else if (const QUrl link(QString::fromUtf8(line), QUrl::StrictMode); isAppLink(link)) {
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
