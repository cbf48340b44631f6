/*
 * Runs a small HTTP server that takes uploads for the dev backend and serves the stored files
 * back. A signed-in client first posts name, type and size to the init route, which files a
 * pending session under a random token. The client then posts a multipart body to /upload with
 * that token as bearer; the connection spools the body to disk, claims the session, checks it
 * against the announced metadata and copies the file part into its own folder. Only then is the
 * upload entered in the stored table that GET /files/ reads. Connections share the pending,
 * consumed and stored tables of the one upload object per backend, and listen() must have run
 * before any URL is built.
 */
#include "dev_uploads.h"

#include "dev_accounts.h"
#include "fake_backend.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Limits both the request head held in memory and the start of the spooled body that is searched
// for the part's own head.
constexpr qint64 kMaxHead = 16 * 1024;
// 1 MiB, the step for reading a body, copying the file part and serving a file, so no whole file
// is held in memory.
constexpr qint64 kChunk = 1 << 20;
// In seconds: it is added to the current epoch time for the expires parameter and reported to the
// client as signed_url_expires_in.
constexpr int kSignedLifetime = 900;

// The buffer starts uninitialised and is filled in 32-bit words, so the count must be a multiple
// of 4. For example, 8 bytes are two words and give 16 hex digits.
QString randomHex(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()), bytes / 4);
    return QString::fromLatin1(raw.toHex());
}

// The stored file's name: one harmless path segment whatever the client sent.
QString safeName(const QString& name) {
    QString safe;
    for (const QChar c : name) {
        // Slashes and spaces become underscores, so "a/b c.txt" turns into "a_b_c.txt".
        safe += (c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_') ? c : QChar(u'_');
    }
    // Leading dots go, so names such as ".." cannot come out as a directory reference; ".." ends
    // up empty and becomes "file".
    while (safe.startsWith(u'.')) {
        safe.remove(0, 1);
    }
    return safe.isEmpty() ? QStringLiteral("file") : safe.left(120);
}

QString extensionOf(const QString& name) {
    // Only the last dot counts and the result is lower case: "a.tar.GZ" gives "gz", while a name
    // without a dot gives an empty string.
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 422:
        return "Unprocessable Content";
    default:
        return "Error";
    }
}

} // namespace

// One connection to the upload server: the head is read into memory, a body is
// streamed into a file, the reply closes the connection.
class DevUploadConnection : public QObject {
public:
    // The connection is a child of its socket, so deleting the socket on disconnect also destroys
    // this object with its open files.
    DevUploadConnection(DevUploads& uploads, QTcpSocket* socket, const QString& folder)
        : QObject(socket), uploads_(uploads), socket_(socket), folder_(folder) {
        connect(socket, &QTcpSocket::readyRead, this, &DevUploadConnection::read);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    enum class Phase { Head, Body, Done };

    void read() {
        if (phase_ == Phase::Head) {
            head_ += socket_->readAll();
            // The head may arrive in several pieces, so it is gathered until the blank line shows
            // up; the size limit applies while that line is still missing.
            const qsizetype end = head_.indexOf("\r\n\r\n");
            if (end < 0) {
                if (head_.size() > kMaxHead) {
                    reply(400, QJsonObject{{"message", "head too large"}});
                }
                return;
            }
            // Bytes after the blank line already belong to the body and have left the socket, so
            // they are saved before the head is cut and passed to take() below.
            QByteArray rest = head_.mid(end + 4);
            head_.truncate(end);
            if (!parseHead()) {
                return;
            }
            phase_ = Phase::Body;
            if (!rest.isEmpty()) {
                take(rest);
            }
        }
        if (phase_ == Phase::Body) {
            // The phase is tested on every round because take() may complete the body and answer
            // the request in the middle of the loop.
            while (socket_->bytesAvailable() > 0 && phase_ == Phase::Body) {
                take(socket_->read(std::min<qint64>(socket_->bytesAvailable(), kChunk)));
            }
        }
    }

    // False means that a reply has been sent or a file is being served, so read() must not go on
    // to a body.
    bool parseHead() {
        const QList<QByteArray> lines = head_.split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        method_ = requestLine.value(0);
        target_ = QString::fromLatin1(requestLine.value(1));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            // The first colon splits the line, so "Host: localhost:8080" keeps its port in the
            // value. Names are stored in lower case for the lookups, and a repeated header keeps
            // its last value.
            const qsizetype colon = line.indexOf(':');
            if (colon > 0) {
                headers_.insert(line.left(colon).trimmed().toLower(),
                                line.mid(colon + 1).trimmed());
            }
        }
        const QString path = QUrl(target_).path();
        if (method_ == "GET" && path.startsWith(QLatin1String("/files/"))) {
            serve(QUrl(target_));
            return false;
        }
        if (method_ != "POST" || path != QLatin1String("/upload")) {
            reply(404, QJsonObject{{"message", "not found"}});
            return false;
        }
        bool ok = false;
        // A missing header yields an empty value, which fails the conversion and leads to 411. The
        // length is essential because it alone tells take() when the body is complete.
        remaining_ = headers_.value("content-length").toLongLong(&ok);
        if (!ok || remaining_ < 0) {
            reply(411, QJsonObject{{"message", "a Content-Length is required"}});
            return false;
        }
        // The random suffix keeps bodies arriving at the same time apart, as they share one
        // folder.
        body_.setFileName(QDir(folder_).filePath(QStringLiteral("incoming-%1").arg(randomHex(8))));
        if (!body_.open(QIODevice::ReadWrite)) {
            reply(413, QJsonObject{{"message", "cannot store the body"}});
            return false;
        }
        if (remaining_ == 0) {
            finishBody();
        }
        return true;
    }

    void take(const QByteArray& chunk) {
        // Bytes beyond the announced length are dropped: with 10 remaining, a chunk of 14 writes
        // 10 and completes the body.
        const QByteArray part = chunk.left(remaining_);
        body_.write(part);
        remaining_ -= part.size();
        if (remaining_ == 0) {
            finishBody();
        }
    }

    void finishBody() {
        phase_ = Phase::Done;
        body_.flush();
        const QByteArray authorization = headers_.value("authorization");
        QString failure;
        // Claiming uses the token up even when a later check refuses the upload, so another
        // attempt needs a new init call. The comma expression sets the failure text and yields no
        // session when the header is not a bearer token.
        const std::optional<DevUploads::Pending> session =
            authorization.startsWith("Bearer ")
                ? uploads_.claim(authorization.mid(7), &failure)
                : (failure = QStringLiteral("jwt_malformed"), std::nullopt);
        if (!session) {
            discard();
            reply(401, QJsonObject{{"failed_reason", failure}, {"message", "upload refused"}});
            return;
        }
        qint64 start = 0;
        qint64 end = 0;
        QString field;
        if (!locateFilePart(&start, &end, &field) || field != QLatin1String("file")) {
            discard();
            reply(400, QJsonObject{{"failed_reason", "invalid_metadata"},
                                   {"message", "one multipart part named \"file\" is expected"}});
            return;
        }
        // The extension comes from the name announced at init, not from the file name in the
        // multipart head.
        if (uploads_.blocked_.contains(extensionOf(session->name))) {
            discard();
            reply(422, QJsonObject{{"failed_reason", "extension_blocked"},
                                   {"message", "This file type is not accepted."}});
            return;
        }
        // The length of the part's data is compared, not Content-Length, which also counts the
        // boundaries and the part head.
        if (end - start != session->fileSize) {
            discard();
            reply(422, QJsonObject{{"failed_reason", "size_mismatch"},
                                   {"message", QStringLiteral("received %1 bytes, announced %2")
                                                   .arg(end - start)
                                                   .arg(session->fileSize)}});
            return;
        }
        const QString stored = store(*session, start, end);
        // The spooled body is removed whether or not the copy worked; store() has finished reading
        // it by now.
        discard();
        if (stored.isEmpty()) {
            reply(413, QJsonObject{{"message", "cannot store the file"}});
            return;
        }
        reply(200, QJsonObject{{"upload_id", session->id}, {"status", "stored"}});
    }

    // The file part's data between its head and the closing boundary, read from disk.
    bool locateFilePart(qint64* start, qint64* end, QString* field) {
        const QByteArray type = headers_.value("content-type");
        const qsizetype at = type.indexOf("boundary=");
        if (at < 0) {
            return false;
        }
        // The boundary value may be quoted in the header, but the quotes are not part of the
        // delimiter in the body.
        QByteArray boundary = type.mid(at + 9).trimmed();
        if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() >= 2) {
            boundary = boundary.mid(1, boundary.size() - 2);
        }
        // Writing left the position at the end of the file, so reading has to go back to the
        // start. The body must open directly with the boundary, and the first part's head must fit
        // in this one read.
        body_.seek(0);
        const QByteArray head = body_.read(kMaxHead);
        const QByteArray opening = "--" + boundary + "\r\n";
        // With boundary XX, the opening line takes 6 bytes; a part head of 43 bytes puts headEnd
        // at 49 and the data at 53. Five bytes of data then end at 58, where the closing delimiter
        // begins.
        const qsizetype headEnd = head.indexOf("\r\n\r\n");
        if (!head.startsWith(opening) || headEnd < 0) {
            return false;
        }
        const QByteArray partHead = head.mid(opening.size(), headEnd - opening.size());
        const qsizetype name = partHead.indexOf("name=\"");
        if (name >= 0) {
            const qsizetype close = partHead.indexOf('"', name + 6);
            *field = QString::fromUtf8(partHead.mid(name + 6, close - name - 6));
        }
        *start = headEnd + 4;
        const QByteArray closing = "\r\n--" + boundary + "--";
        // Only the end of the file is searched, which leaves room for up to 64 bytes after the
        // closing delimiter. A second part would be counted as data of the first and make the
        // measured size larger.
        const qint64 tailSize = std::min<qint64>(body_.size(), closing.size() + 64);
        body_.seek(body_.size() - tailSize);
        const QByteArray tail = body_.read(tailSize);
        const qsizetype closingAt = tail.lastIndexOf(closing);
        if (closingAt < 0) {
            return false;
        }
        *end = body_.size() - tailSize + closingAt;
        // If the line break before the closing delimiter overlaps the blank line of the part head,
        // end falls before start and the body is rejected.
        return *end >= *start;
    }

    // Returns the stored path, or an empty string when the file cannot be opened or copied. Each
    // upload has a folder named after its id, so equal file names do not collide.
    QString store(const DevUploads::Pending& session, qint64 start, qint64 end) {
        const QString folder = QDir(uploads_.storage_.path()).filePath(session.id);
        QDir().mkpath(folder);
        const QString name = safeName(session.name);
        QFile out(QDir(folder).filePath(name));
        if (!out.open(QIODevice::WriteOnly)) {
            return {};
        }
        body_.seek(start);
        for (qint64 left = end - start; left > 0;) {
            const QByteArray chunk = body_.read(std::min(left, kChunk));
            // An empty read before all bytes are copied counts as failure, which also keeps the
            // loop from running forever.
            if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
                return {};
            }
            left -= chunk.size();
        }
        DevUploads::Stored stored;
        stored.id = session.id;
        stored.name = name;
        stored.type = session.type;
        stored.size = end - start;
        stored.path = out.fileName();
        stored.ownerId = session.ownerId;
        stored.url = uploads_.baseUrl() + QStringLiteral("/files/%1/%2").arg(session.id, name);
        stored.signedUrl =
            stored.url + QStringLiteral("?expires=%1&signature=%2")
                             .arg(QDateTime::currentSecsSinceEpoch() + kSignedLifetime)
                             .arg(uploads_.signatureFor(session.id));
        // Registered only after the full copy, so serve() cannot find an upload that is still
        // being written.
        uploads_.stored_.insert(session.id, stored);
        return stored.path;
    }

    void serve(const QUrl& url) {
        // "/files/dev-up-1/a.png" splits into "files", the id and the name. Missing segments read
        // as empty strings and end in the 404 below.
        const QStringList segments = url.path().split(u'/', Qt::SkipEmptyParts);
        const DevUploads::Stored* stored = uploads_.stored(segments.value(1));
        const QUrlQuery query(url);
        if (!stored || segments.value(2) != stored->name) {
            reply(404, QJsonObject{{"message", "not found"}});
            return;
        }
        if (query.hasQueryItem(QStringLiteral("signature")) &&
            query.queryItemValue(QStringLiteral("signature")) !=
                uploads_.signatureFor(stored->id)) {
            reply(403, QJsonObject{{"message", "bad signature"}});
            return;
        }
        phase_ = Phase::Done;
        serving_ = std::make_unique<QFile>(stored->path);
        if (!serving_->open(QIODevice::ReadOnly)) {
            reply(404, QJsonObject{{"message", "not found"}});
            return;
        }
        socket_->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                       "Content-Length: " +
                       QByteArray::number(serving_->size()) + "\r\nConnection: close\r\n\r\n");
        // Each time the socket has sent some bytes, feed() may queue more; the direct call after
        // this starts the cycle.
        connect(socket_, &QTcpSocket::bytesWritten, this, &DevUploadConnection::feed);
        feed();
    }

    // Keeps at most one chunk of the served file queued on the socket.
    void feed() {
        // Another chunk is read while no more than one chunk is waiting, so up to two can be
        // queued for a moment. After the end of the file serving_ is null, and late bytesWritten
        // signals stop here.
        if (!serving_ || socket_->bytesToWrite() > kChunk) {
            return;
        }
        const QByteArray chunk = serving_->read(kChunk);
        if (chunk.isEmpty()) {
            serving_.reset();
            // Qt sends what is still queued before it closes the connection, so the tail of the
            // file is not lost.
            socket_->disconnectFromHost();
            return;
        }
        socket_->write(chunk);
    }

    void discard() {
        body_.close();
        body_.remove();
    }

    void reply(int status, const QJsonObject& json) {
        // When the reply comes out of take(), this ends the body loop in read().
        phase_ = Phase::Done;
        const QByteArray body = QJsonDocument(json).toJson(QJsonDocument::Compact);
        socket_->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
                       "\r\nContent-Type: application/json\r\nContent-Length: " +
                       QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket_->disconnectFromHost();
    }

    DevUploads& uploads_;
    QTcpSocket* socket_;
    QString folder_;
    Phase phase_ = Phase::Head;
    QByteArray head_;
    QByteArray method_;
    QString target_;
    QHash<QByteArray, QByteArray> headers_;
    // Body bytes still expected; reaching zero triggers finishBody().
    qint64 remaining_ = 0;
    // The raw multipart body on disk, including boundaries and part head, not the finished file.
    QFile body_;
    std::unique_ptr<QFile> serving_;
};

// While switched on, refuses each upload id exactly once: the first call with "dev-up-3" returns
// true and later ones false. Empty ids are never refused.
bool DevUploadSettling::refuses(const QString& uploadId) {
    if (!on || uploadId.isEmpty() || refused.contains(uploadId)) {
        return false;
    }
    refused.insert(uploadId);
    return true;
}

FakeHttpReply DevUploadSettling::notCompleted() {
    return FakeHttpReply::json(422, QJsonObject{{"message", "upload_not_completed"}});
}

// The instance is found again as a direct child of the backend, which also owns it. Routes are
// registered only on creation, so repeated calls do not add them twice.
DevUploads& DevUploads::of(FakeBackend& backend) {
    if (auto* existing = backend.findChild<DevUploads*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *existing;
    }
    auto* uploads = new DevUploads(backend);
    uploads->registerRoutes();
    return *uploads;
}

DevUploads::DevUploads(FakeBackend& backend)
    : QObject(&backend), backend_(backend), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &DevUploads::accept);
}

// If the server is already listening, this returns true and ignores the given host and port.
bool DevUploads::listen(const QHostAddress& host, quint16 port) {
    return server_->isListening() || server_->listen(host, port);
}

// Uses the port actually bound, so it is meaningful only after listen() has succeeded; before that
// the port is 0.
QString DevUploads::baseUrl() const {
    return QStringLiteral("http://%1:%2").arg(server_->serverAddress().toString()).arg(port());
}

quint16 DevUploads::port() const {
    return server_->serverPort();
}

// The pointer refers into the table, so use it before the table changes; null means that no
// finished upload has this id.
const DevUploads::Stored* DevUploads::stored(const QString& uploadId) const {
    const auto found = stored_.constFind(uploadId);
    return found == stored_.cend() ? nullptr : &found.value();
}

void DevUploads::accept() {
    // One signal can stand for several waiting connections, so all are taken. Each connection
    // object belongs to its socket, which is why the pointer is not kept.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        new DevUploadConnection(*this, socket, storage_.path());
    }
}

std::optional<DevUploads::Pending> DevUploads::claim(const QByteArray& jwt, QString* failure) {
    const QString token = QString::fromLatin1(jwt);
    // Checked before the pending table, because a used token has been removed from there and would
    // otherwise be reported as unknown.
    if (consumed_.contains(token)) {
        *failure = QStringLiteral("jti_consumed");
        return std::nullopt;
    }
    const auto found = pending_.constFind(token);
    if (found == pending_.cend()) {
        *failure = QStringLiteral("jwt_signature");
        return std::nullopt;
    }
    // Copied rather than referenced, since removing the entry invalidates the iterator.
    const Pending session = found.value();
    pending_.remove(token);
    consumed_.insert(token);
    return session;
}

// The same id and storage folder always give the same value, so serve() can recompute it instead
// of storing it. The result is the first 32 hex digits of the hash.
QString DevUploads::signatureFor(const QString& id) const {
    return QString::fromLatin1(
        QCryptographicHash::hash((id + storage_.path()).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(32));
}

void DevUploads::registerRoutes() {
    backend_.on(
        "POST", QStringLiteral("/api/uploads/init"), [this](const FakeHttpRequest& request) {
            const DevAccounts::User* uploader = DevAccounts::of(backend_).signedInUser(request);
            if (!uploader) {
                return DevAccounts::unauthenticated();
            }
            const QJsonObject body = request.jsonObject();
            const QJsonValue name = body.value(QLatin1String("name"));
            const QJsonValue type = body.value(QLatin1String("type"));
            const QJsonValue size = body.value(QLatin1String("file_size"));
            // JSON numbers are doubles, so the size must survive conversion to an integer: 12.5
            // becomes 12 and is refused, while 0 is accepted.
            if (!name.isString() || name.toString().trimmed().isEmpty() || !type.isString() ||
                !size.isDouble() || size.toDouble() < 0 ||
                size.toDouble() != qint64(size.toDouble())) {
                return FakeHttpReply::json(
                    422, QJsonObject{{"failed_reason", "invalid_metadata"},
                                     {"message", "name, type and file_size are required"}});
            }
            Pending session;
            session.id = QStringLiteral("dev-up-%1").arg(nextId_++);
            session.jti = randomHex(8);
            session.name = name.toString();
            session.type = type.toString();
            session.fileSize = qint64(size.toDouble());
            session.ownerId = uploader->id;
            const QString jwt = randomHex(24);
            // The token is the key that claim() looks up when the client sends it as bearer; it is
            // 48 random hex digits, not a structured token.
            pending_.insert(jwt, session);
            // Built from the same id and cleaned name that store() uses, so the address announced
            // here matches the later file. Until the upload is stored, it answers 404.
            const QString url =
                baseUrl() + QStringLiteral("/files/%1/%2").arg(session.id, safeName(session.name));
            return FakeHttpReply::json(
                200,
                QJsonObject{{"upload_id", session.id},
                            {"jti", session.jti},
                            {"jwt", jwt},
                            {"disk", "local"},
                            {"expires_at",
                             QDateTime::currentDateTimeUtc().addSecs(600).toString(Qt::ISODate)},
                            {"url", url},
                            {"signed_url",
                             url + QStringLiteral("?expires=%1&signature=%2")
                                       .arg(QDateTime::currentSecsSinceEpoch() + kSignedLifetime)
                                       .arg(signatureFor(session.id))},
                            {"signed_url_expires_in", kSignedLifetime}});
        });
}
