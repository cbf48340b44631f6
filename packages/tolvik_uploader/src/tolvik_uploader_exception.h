#pragma once

#include <QJsonObject>
#include <QString>

#include <exception>
#include <optional>

// The classified cause of a failed upload; the server codes that map to each value are
// in parseFailedReason.
enum class UploadFailedReason {
    malformedResponse,
    fileUnreadable,
    invalidMetadata,
    misconfigured,
    jwtMintFailed,
    handshakeFailed,
    jtiConsumed,
    jwtSignature,
    tokenExpired,
    jwtMalformed,
    sizeMismatch,
    mimeMismatch,
    checksumFailed,
    hmacInvalid,
    unknown,
};

// "malformedResponse", "jtiConsumed", ...
QString uploadFailedReasonName(UploadFailedReason reason);
// "UploadFailedReason.<name>".
QString toString(UploadFailedReason reason);

// body["failed_reason"], else body["error"] when that key is absent or null, compared
// exactly with the server codes; anything else (or no body) is `unknown`.
UploadFailedReason parseFailedReason(const std::optional<QJsonObject>& body);

class TolvikUploaderException : public std::exception {
public:
    TolvikUploaderException(UploadFailedReason reason, int statusCode, QString message,
                            std::optional<QJsonObject> body = std::nullopt);

    UploadFailedReason reason() const { return reason_; }
    // 0 when there was no reply or the failure is local.
    int statusCode() const { return statusCode_; }
    const QString& message() const { return message_; }
    // The failing reply's body when it is a JSON object.
    const std::optional<QJsonObject>& body() const { return body_; }

    // "TolvikUploaderException(<reason name>, <status>): <message>".
    QString toString() const;
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    UploadFailedReason reason_;
    int statusCode_;
    QString message_;
    std::optional<QJsonObject> body_;
    QByteArray utf8_;
};
