#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

// The reply of the init request: an upload session and its one-upload token.
struct UploadSession {
    QString uploadId;
    QString jti;
    // The bearer token of the upload request.
    QString jwt;
    QString disk;
    std::optional<QDateTime> expiresAt;
    std::optional<QString> url;
    std::optional<QString> signedUrl;
    std::optional<std::int64_t> signedUrlExpiresIn;

    // The required keys are checked in the order upload_id, jti, jwt, disk; the first that
    // is absent or not text throws TolvikUploaderException (malformedResponse, status 0).
    static UploadSession fromJson(const QJsonObject& json);
};
