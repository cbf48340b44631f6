#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

// One POST as the uploader describes it: a JSON body or one streamed file part.
struct TolvikHttpRequest {
    struct FilePart {
        QString field;
        QString path;
        // The multipart file name; it never names a local path.
        QString fileName;
        // Empty: the encoder's default.
        QByteArray contentType;
    };

    QString url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    // A JSON body as text, so its key order is the caller's.
    std::optional<QByteArray> json;
    std::optional<FilePart> file;
    std::int64_t connectTimeoutMs = 0;
    std::int64_t sendTimeoutMs = 0;
    std::int64_t receiveTimeoutMs = 0;
    // Bytes of the body sent so far and its total.
    std::function<void(std::int64_t sent, std::int64_t total)> onSendProgress;
};

struct TolvikHttpReply {
    int statusCode = 0;
    // The decoded body; null when the reply had none.
    QJsonValue data;
};

// A failed exchange: a status outside 200-299, a time-out or no connection.
class TolvikHttpError : public std::exception {
public:
    TolvikHttpError(QString message, std::optional<TolvikHttpReply> reply = std::nullopt);
    // The client's own wording; may be empty.
    const QString& message() const { return message_; }
    // The reply when one arrived.
    const std::optional<TolvikHttpReply>& reply() const { return reply_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    std::optional<TolvikHttpReply> reply_;
    QByteArray utf8_;
};

// The HTTP client the uploader sends through, given by the application. It throws
// TolvikHttpError for failed exchanges; anything else it throws (a file that cannot be
// read for the body) passes through the uploader unchanged.
class TolvikHttpTransport {
public:
    virtual ~TolvikHttpTransport();
    virtual QCoro::Task<TolvikHttpReply> post(TolvikHttpRequest request) = 0;
};
