/*
 * Reads the init reply into an upload session. The four required texts are collected first, and
 * one that is missing or of another type throws with the whole reply attached; the remaining
 * members are optional, and an unusable value just leaves them empty.
 */
#include "upload_session.h"

#include "tolvik_uploader_exception.h"

#include <QJsonValue>

#include <cmath>

namespace {

std::optional<QString> optionalText(const QJsonObject& json, const char* key) {
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<std::int64_t> optionalInteger(const QJsonObject& json, const char* key) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    // Accepts whole numbers only: 3600 passes, 3600.5 does not. The limit lies just below 2^53, up
    // to which a double holds every integer exactly, and keeps the cast in range.
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > 9.0e15) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(number);
}

} // namespace

UploadSession UploadSession::fromJson(const QJsonObject& json) {
    QString required[4];
    const char* keys[4] = {"upload_id", "jti", "jwt", "disk"};
    for (int i = 0; i < 4; ++i) {
        const QJsonValue value = json.value(QLatin1String(keys[i]));
        // Only the type is checked, so an empty text is accepted.
        if (!value.isString()) {
            throw TolvikUploaderException(UploadFailedReason::malformedResponse, 0,
                                          QStringLiteral("init response missing or invalid \"%1\"")
                                              .arg(QLatin1String(keys[i])),
                                          json);
        }
        required[i] = value.toString();
    }
    UploadSession session;
    session.uploadId = required[0];
    session.jti = required[1];
    session.jwt = required[2];
    session.disk = required[3];
    if (const std::optional<QString> expires = optionalText(json, "expires_at")) {
        const QDateTime parsed = QDateTime::fromString(*expires, Qt::ISODateWithMs);
        // A date that cannot be parsed counts as absent and does not reject the session.
        if (parsed.isValid()) {
            session.expiresAt = parsed;
        }
    }
    session.url = optionalText(json, "url");
    session.signedUrl = optionalText(json, "signed_url");
    session.signedUrlExpiresIn = optionalInteger(json, "signed_url_expires_in");
    return session;
}
