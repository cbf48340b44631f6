#include "kamailio_registrar.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <unistd.h>

namespace {

quint16 freeLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// The inode of the socket listening on 127.0.0.1:`port`, from the kernel's table.
QByteArray listeningInode(quint16 port) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    const QByteArray local =
        "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    table.readLine(); // the header
    while (!table.atEnd()) {
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        // sl local_address rem_address st ... inode (the tenth field)
        if (fields.size() > 9 && fields.at(1) == local && fields.at(3) == "0A")
            return fields.at(9);
    }
    return {};
}

// Process `pid` and its children: the registrar's main process hands its listening socket
// to a worker of its own.
QList<qint64> processFamily(qint64 pid) {
    QList<qint64> family{pid};
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 other = entry.toLongLong(&number);
        if (!number || other == pid)
            continue;
        QFile stat(proc.filePath(entry + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, so read after its ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest.at(1).toLongLong() == pid)
            family.append(other);
    }
    return family;
}

// Whether process `pid` or one of its children holds the socket with `inode`.
bool holdsSocket(qint64 pid, const QByteArray& inode) {
    if (inode.isEmpty())
        return false;
    const QByteArray wanted = "socket:[" + inode + "]";
    for (const qint64 member : processFamily(pid)) {
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(member));
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            const QByteArray path = QFile::encodeName(fds.filePath(fd));
            char target[64] = {};
            const ssize_t length = ::readlink(path.constData(), target, sizeof(target) - 1);
            if (length > 0 && QByteArray(target, int(length)) == wanted)
                return true;
        }
    }
    return false;
}

} // namespace

KamailioRegistrar::KamailioRegistrar() {
    // Into a file, so a chatty registrar never blocks on a full pipe.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(dir_.filePath(QStringLiteral("registrar.log")));
}

QString KamailioRegistrar::output() const {
    QFile log(dir_.filePath(QStringLiteral("registrar.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(4000))
                                         : QString();
}

KamailioRegistrar::~KamailioRegistrar() {
    stop();
}

QString KamailioRegistrar::executable() {
    return QStandardPaths::findExecutable(
        QStringLiteral("kamailio"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                                     QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin")});
}

QUrl KamailioRegistrar::wsUrl() const {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port_));
}

bool KamailioRegistrar::start(const QList<DevSipAccount>& accounts, const QStringList& defines) {
    if (executable().isEmpty()) {
        error_ = QStringLiteral("kamailio is not installed");
        return false;
    }
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    // Another process may take the probed port before the registrar binds it: try again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const quint16 port = freeLoopbackPort();
        if (port && startOn(port, accounts, defines))
            return true;
    }
    return false;
}

bool KamailioRegistrar::startOn(quint16 port, const QList<DevSipAccount>& accounts,
                                const QStringList& defines) {
    const QByteArray config = devRegistrarConfig(port, accounts, &error_, moreAddresses_);
    if (config.isEmpty())
        return false;
    const QString path = dir_.filePath(QStringLiteral("registrar.cfg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(config) < 0) {
        error_ = file.errorString();
        return false;
    }
    file.close();
    QStringList args{QStringLiteral("-f"),  path,
                     QStringLiteral("-DD"), QStringLiteral("-E"),
                     QStringLiteral("-w"),  dir_.path(),
                     QStringLiteral("-Y"),  dir_.path(),
                     QStringLiteral("-m"),  QStringLiteral("64"),
                     QStringLiteral("-M"),  QStringLiteral("8")};
    for (const QString& define : defines)
        args << QStringLiteral("-A") << define;
    process_.start(executable(), args);
    if (!process_.waitForStarted(10000)) {
        error_ = QStringLiteral("kamailio did not start: ") + process_.errorString();
        return false;
    }
    // Ready once the port takes connections; an early exit (port taken, bad file) fails.
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        if (process_.state() != QProcess::Running) {
            error_ = QStringLiteral("kamailio exited: ") + output();
            return false;
        }
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        if (probe.waitForConnected(200)) {
            probe.abort();
            // Another test's registrar may have bound the probed port first, and this one
            // then fails to bind it: the answer must come from this process.
            if (!holdsSocket(process_.processId(), listeningInode(port))) {
                error_ = QStringLiteral("port %1 belongs to another process").arg(port);
                stop();
                return false;
            }
            port_ = port;
            return true;
        }
        process_.waitForFinished(50);
    }
    error_ = QStringLiteral("kamailio never took connections on port %1").arg(port);
    stop();
    return false;
}

void KamailioRegistrar::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    // SIGTERM to its pid: the main process stops its workers.
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
    port_ = 0;
}
