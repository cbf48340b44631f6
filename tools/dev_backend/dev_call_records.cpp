/*
 * Keeps a TCP connection to the registrar open, sends an OPTIONS request on it as the
 * subscription, and turns the lines that come back into finished call records. One single-shot
 * timer serves both the renewal on a live connection and the reconnect after a lost one. Received
 * bytes wait in a buffer until a line is complete. Answers to the subscription set subscribed_,
 * and other lines go to takeLine(), which holds a call in open_ from its invite to its end and
 * then emits recorded().
 */
#include "dev_call_records.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// A renewal keeps the connection in use and subscribes again after a restart of the registrar.
constexpr int kRenewMs = 60 * 1000;
constexpr int kRetryMs = 2000;
// A line longer than this is no step of a call.
constexpr qsizetype kMaxLine = 4096;

QByteArray token() {
    return QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

} // namespace

DevCallRecorder::DevCallRecorder(QObject* parent) : QObject(parent) {
    renew_.setSingleShot(true);
    connect(&renew_, &QTimer::timeout, this, [this] {
        if (socket_.state() == QAbstractSocket::ConnectedState) {
            subscribe();
        } else {
            connectToRegistrar();
        }
    });
    connect(&socket_, &QTcpSocket::connected, this, &DevCallRecorder::subscribe);
    connect(&socket_, &QTcpSocket::readyRead, this, &DevCallRecorder::onReadyRead);
    // A half-received line is dropped, or the first line of the next connection would be glued to
    // it. open_ stays, so a call begun before the loss can still be finished after it.
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        subscribed_ = false;
        buffer_.clear();
        renew_.start(kRetryMs);
    });
    // A refused attempt does not emit disconnected(), so the retry starts here too. Starting a
    // running timer only restarts it, so both handlers firing for one loss still leave one retry.
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (socket_.state() != QAbstractSocket::ConnectedState) {
            subscribed_ = false;
            renew_.start(kRetryMs);
        }
    });
}

DevCallRecorder::~DevCallRecorder() {
    // The socket's last signals must not reach members already gone.
    socket_.disconnect(this);
    socket_.abort();
}

void DevCallRecorder::start(const QUrl& registrarUrl) {
    host_ = registrarUrl.host();
    port_ = static_cast<quint16>(registrarUrl.port(0));
    if (host_.isEmpty() || port_ == 0) {
        return;
    }
    connectToRegistrar();
}

void DevCallRecorder::connectToRegistrar() {
    // connectToHost() needs an unconnected socket, so an attempt still hanging is dropped first.
    socket_.abort();
    socket_.connectToHost(host_, port_);
}

void DevCallRecorder::subscribe() {
    const QByteArray local = socket_.localAddress().toString().toLatin1() + ':' +
                             QByteArray::number(socket_.localPort());
    const QByteArray registrar = host_.toLatin1() + ':' + QByteArray::number(port_);
    const QByteArray request =
        "OPTIONS sip:call-records@" + registrar + ";transport=tcp SIP/2.0\r\n" +
        "Via: SIP/2.0/TCP " + local + ";branch=z9hG4bK-" + token() + "\r\n" +
        "Max-Forwards: 70\r\n" + "From: <sip:call-records@" + registrar + ">;tag=" + token() +
        "\r\n" + "To: <sip:call-records@" + registrar + ">\r\n" + "Call-ID: " + token() + "\r\n" +
        "CSeq: " + QByteArray::number(++cseq_) + " OPTIONS\r\n" + "Content-Length: 0\r\n\r\n";
    socket_.write(request);
    // Restarting the shared timer also replaces a pending short retry.
    renew_.start(kRenewMs);
}

void DevCallRecorder::onReadyRead() {
    buffer_ += socket_.readAll();
    qsizetype end;
    while ((end = buffer_.indexOf('\n')) >= 0) {
        const QByteArray line = buffer_.left(end).trimmed();
        buffer_.remove(0, end + 1);
        // The registrar's answer to the subscription comes on the same connection.
        if (line.startsWith("SIP/2.0 ")) {
            const bool accepted = line.startsWith("SIP/2.0 200 ");
            // Renewals are answered too, so the signal goes out only for the first acceptance on a
            // connection.
            if (accepted && !subscribed_) {
                subscribed_ = true;
                emit subscribed();
            }
            continue;
        }
        takeLine(line, QDateTime::currentDateTimeUtc());
    }
    if (buffer_.size() > kMaxLine) {
        buffer_.clear();
    }
}

// Example: "call-record invite a1 1001 1002 3432" opens call a1 from 1001 to 1002 with the server
// id "42". "call-record answered a1" then sets the answer time, and "call-record ended a1" emits
// the record.
void DevCallRecorder::takeLine(const QByteArray& line, const QDateTime& at) {
    static const QRegularExpression step(
        QStringLiteral("^call-record (invite|answered|failed|ended) ([0-9a-f]+)"
                       "(?: ([A-Za-z0-9._-]+) ([A-Za-z0-9._-]+) ([0-9a-f]+|-)| (\\d{3}))?$"));
    const QRegularExpressionMatch match = step.match(QString::fromLatin1(line));
    if (!match.hasMatch()) {
        return;
    }
    const QString kind = match.captured(1);
    const QByteArray callId = match.captured(2).toLatin1();
    const bool invite = kind == QLatin1String("invite");
    // The invite names both lines; the other steps name only the call.
    if (invite != match.hasCaptured(3)) {
        return;
    }
    if (invite) {
        if (open_.contains(callId)) {
            return;
        }
        DevCallRecord record;
        record.callerLine = match.captured(3);
        record.calleeLine = match.captured(4);
        if (match.captured(5) != QLatin1String("-")) {
            record.serverCallId =
                QString::fromUtf8(QByteArray::fromHex(match.captured(5).toLatin1()));
        }
        record.startedAt = at;
        open_.insert(callId, record);
        return;
    }
    const auto open = open_.find(callId);
    if (open == open_.end()) {
        return;
    }
    if (kind == QLatin1String("answered")) {
        if (!open->answeredAt.isValid()) {
            open->answeredAt = at;
        }
        return;
    }
    // A failure after the answer is a later branch giving up; the BYE ends that call.
    if (kind == QLatin1String("failed") && open->answeredAt.isValid()) {
        return;
    }
    // A BYE before any answer ends nothing a PBX records; the failure of the INVITE does.
    if (kind == QLatin1String("ended") && !open->answeredAt.isValid()) {
        return;
    }
    // Only a failure before the answer or an end after it gets here. The call leaves open_ before
    // the signal, so a slot that feeds in another line finds the map settled.
    DevCallRecord record = open.value();
    open_.erase(open);
    record.endedAt = at;
    emit recorded(record);
}
