/*
 * Uploads one file in two awaited steps: initSession announces its name and size to the API host,
 * then upload posts the file with the token from that session. A failure in the first step ends
 * the upload before the file is sent. Transport errors and unusable replies from either step
 * become TolvikUploaderException. Neither coroutine touches a member after its first suspension,
 * so the uploader may be destroyed while a request is pending.
 */
#include "tolvik_uploader.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Covers connecting, sending and receiving of the init request; the configured time-outs apply
// only to the file request.
constexpr std::int64_t kInitTimeoutMs = 10000;

std::optional<QJsonObject> objectOf(const QJsonValue& value) {
    return value.isObject() ? std::optional<QJsonObject>(value.toObject()) : std::nullopt;
}

// One JSON value as compact text.
QByteArray jsonValueText(const QString& text) {
    // QJsonDocument holds only an array or an object, so the text is wrapped in a one-element
    // array and the brackets are cut off: a"b becomes ["a\"b"] and then "a\"b", with quotes and
    // escapes in place.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

TolvikUploader::TolvikUploader(TolvikUploaderConfig config,
                               std::shared_ptr<TolvikHttpTransport> http)
    : config_(std::move(config)), http_(std::move(http)) {
}

std::optional<QByteArray> TolvikUploader::guessMime(const QString& path) {
    // The last dot of the whole path counts: "scan.PDF" gives application/pdf, while
    // "dir.png/scan" gives the extension "png/scan" and so no type.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return std::nullopt;
    }
    const QString extension = path.mid(dot + 1).toLower();
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) {
        return QByteArray("image/jpeg");
    }
    if (extension == QLatin1String("png")) {
        return QByteArray("image/png");
    }
    if (extension == QLatin1String("webp")) {
        return QByteArray("image/webp");
    }
    if (extension == QLatin1String("gif")) {
        return QByteArray("image/gif");
    }
    if (extension == QLatin1String("pdf")) {
        return QByteArray("application/pdf");
    }
    return std::nullopt;
}

// Asks the file system without opening the file. A directory is rejected in the same way as a
// missing file.
std::int64_t TolvikUploader::readFileSize(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        throw TolvikUploaderException(
            UploadFailedReason::fileUnreadable, 0,
            QStringLiteral("could not read the size of %1: No such file").arg(path));
    }
    return info.size();
}

TolvikUploaderException TolvikUploader::fromClientException(const TolvikHttpError& error,
                                                            const QString& fallbackMessage) {
    // Without a reply the status stays 0 and the reason comes out as unknown. A reply whose body
    // is not an object also gives unknown, but keeps its status.
    std::optional<QJsonObject> body;
    int status = 0;
    if (const std::optional<TolvikHttpReply>& reply = error.reply()) {
        body = objectOf(reply->data);
        status = reply->statusCode;
    }
    return TolvikUploaderException(parseFailedReason(body), status,
                                   error.message().isEmpty() ? fallbackMessage : error.message(),
                                   body);
}

QCoro::Task<UploadSession> TolvikUploader::initSession(std::int64_t fileSize, QString name,
                                                       std::optional<QJsonObject> payload,
                                                       QString type) {
    TolvikHttpRequest request;
    request.url = config_.apiBaseUrl + QStringLiteral("/api/uploads/init");
    request.headers = {{"Accept", "application/json"}, {"Content-Type", "application/json"}};
    // QJsonObject would sort the keys; the body keeps the documented order.
    QByteArray body = "{\"name\":" + jsonValueText(name) + ",\"type\":" + jsonValueText(type) +
                      ",\"file_size\":" + QByteArray::number(static_cast<qlonglong>(fileSize));
    // The key is left out, not null, when there is no payload; the body then reads like
    // {"name":"a.pdf","type":"doc","file_size":12}.
    if (payload) {
        body += ",\"payload\":" + QJsonDocument(*payload).toJson(QJsonDocument::Compact);
    }
    body += '}';
    request.json = body;
    request.connectTimeoutMs = kInitTimeoutMs;
    request.sendTimeoutMs = kInitTimeoutMs;
    request.receiveTimeoutMs = kInitTimeoutMs;

    TolvikHttpReply reply;
    try {
        // This is the last use of a member here; upload holds its own reference to the transport,
        // which keeps it alive during the wait.
        auto sent = http_->post(std::move(request));
        reply = co_await std::move(sent);
    } catch (const TolvikHttpError& error) {
        throw fromClientException(error, QStringLiteral("init failed"));
    }
    // These cases keep the reply's status. An object without keys passes both checks and is
    // rejected by UploadSession::fromJson.
    if (reply.data.isNull() || reply.data.isUndefined() ||
        (reply.data.isString() && reply.data.toString().isEmpty())) {
        throw TolvikUploaderException(UploadFailedReason::malformedResponse, reply.statusCode,
                                      QStringLiteral("empty /api/uploads/init response"));
    }
    if (!reply.data.isObject()) {
        // A list or a text is no session: the first required key is what is missing.
        throw TolvikUploaderException(
            UploadFailedReason::malformedResponse, 0,
            QStringLiteral("init response missing or invalid \"upload_id\""));
    }
    co_return UploadSession::fromJson(reply.data.toObject());
}

// The parameters are taken by value because they are needed after a suspension, when the caller's
// own objects may be gone.
QCoro::Task<UploadResult> TolvikUploader::upload(QString filePath, QString name,
                                                 SendProgress onSendProgress,
                                                 std::optional<QJsonObject> payload, QString type) {
    // Comes first, so a path that is no regular file fails before a session is opened.
    const std::int64_t size = readFileSize(filePath);
    // Copied first: the uploader may go while the session is asked for.
    const TolvikUploaderConfig config = config_;
    const std::shared_ptr<TolvikHttpTransport> http = http_;
    // The name is copied because the file part needs it again below; the payload is finished with
    // and can be moved.
    auto init = initSession(size, name, std::move(payload), type);
    const UploadSession session = co_await std::move(init);

    TolvikHttpRequest request;
    request.url = config.uploadBaseUrl + QStringLiteral("/upload");
    request.headers = {{"Authorization", "Bearer " + session.jwt.toUtf8()}};
    request.file = TolvikHttpRequest::FilePart{QStringLiteral("file"), filePath, name,
                                               guessMime(filePath).value_or(QByteArray())};
    request.connectTimeoutMs = config.connectTimeoutMs;
    request.sendTimeoutMs = config.uploadTimeoutMs;
    request.receiveTimeoutMs = config.uploadTimeoutMs;
    // Only the file request reports progress; the init request sets no callback.
    request.onSendProgress = std::move(onSendProgress);

    TolvikHttpReply reply;
    try {
        auto sent = http->post(std::move(request));
        reply = co_await std::move(sent);
    } catch (const TolvikHttpError& error) {
        throw fromClientException(error, QStringLiteral("upload failed"));
    }
    // If the reply is not an object, both values below are null, so one check covers a wrong
    // shape, a missing key and a value that is not text.
    const std::optional<QJsonObject> body = objectOf(reply.data);
    const QJsonValue uploadId = body ? body->value(QStringLiteral("upload_id")) : QJsonValue();
    const QJsonValue status = body ? body->value(QStringLiteral("status")) : QJsonValue();
    if (!uploadId.isString() || !status.isString()) {
        throw TolvikUploaderException(UploadFailedReason::malformedResponse, reply.statusCode,
                                      QStringLiteral("malformed /upload response"), body);
    }
    // The id is the one in the upload reply, not session.uploadId.
    co_return UploadResult{uploadId.toString(), status.toString(), session.disk,
                           session.url,         session.signedUrl, session.signedUrlExpiresIn};
}
