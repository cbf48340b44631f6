/*
 * Classifies upload failures and gives them readable text. One table links each reason to its name
 * and, where there is one, to the server's code; uploadFailedReasonName searches it by reason and
 * parseFailedReason by code. The exception puts its whole text together once, at construction, so
 * that what() only hands out a stored buffer.
 */
#include "tolvik_uploader_exception.h"

#include <QJsonValue>

#include <array>
#include <utility>

namespace {

struct ReasonRow {
    UploadFailedReason reason;
    const char* name;
    // The server's failure code; null for the reasons the client gives itself.
    const char* serverCode;
};

// One row for each enumerator. A new reason needs a row and a higher count; without its row it is
// named "unknown" and its server code is not recognised.
constexpr std::array<ReasonRow, 15> kReasonRows{{
    {UploadFailedReason::malformedResponse, "malformedResponse", nullptr},
    {UploadFailedReason::fileUnreadable, "fileUnreadable", nullptr},
    {UploadFailedReason::invalidMetadata, "invalidMetadata", "invalid_metadata"},
    {UploadFailedReason::misconfigured, "misconfigured", "misconfigured"},
    {UploadFailedReason::jwtMintFailed, "jwtMintFailed", "jwt_mint_failed"},
    {UploadFailedReason::handshakeFailed, "handshakeFailed", "handshake_failed"},
    {UploadFailedReason::jtiConsumed, "jtiConsumed", "jti_consumed"},
    {UploadFailedReason::jwtSignature, "jwtSignature", "jwt_signature"},
    {UploadFailedReason::tokenExpired, "tokenExpired", "token_expired"},
    {UploadFailedReason::jwtMalformed, "jwtMalformed", "jwt_malformed"},
    {UploadFailedReason::sizeMismatch, "sizeMismatch", "size_mismatch"},
    {UploadFailedReason::mimeMismatch, "mimeMismatch", "mime_mismatch"},
    {UploadFailedReason::checksumFailed, "checksumFailed", "checksum_failed"},
    {UploadFailedReason::hmacInvalid, "hmacInvalid", "hmac_invalid"},
    {UploadFailedReason::unknown, "unknown", nullptr},
}};

} // namespace

QString uploadFailedReasonName(UploadFailedReason reason) {
    for (const ReasonRow& row : kReasonRows) {
        if (row.reason == reason) {
            return QString::fromLatin1(row.name);
        }
    }
    return QStringLiteral("unknown");
}

QString toString(UploadFailedReason reason) {
    return QStringLiteral("UploadFailedReason.") + uploadFailedReasonName(reason);
}

UploadFailedReason parseFailedReason(const std::optional<QJsonObject>& body) {
    if (!body) {
        return UploadFailedReason::unknown;
    }
    QJsonValue code = body->value(QStringLiteral("failed_reason"));
    // Only an absent or null value falls through to "error":
    // {"failed_reason":null,"error":"jti_consumed"} gives jtiConsumed, but a number in
    // "failed_reason" gives unknown whatever "error" holds.
    if (code.isUndefined() || code.isNull()) {
        code = body->value(QStringLiteral("error"));
    }
    if (!code.isString()) {
        return UploadFailedReason::unknown;
    }
    const QString text = code.toString();
    for (const ReasonRow& row : kReasonRows) {
        // Rows without a server code must be skipped: a null code would compare as empty text, and
        // an empty code from the server would then match the first row.
        if (row.serverCode && text == QLatin1String(row.serverCode)) {
            return row.reason;
        }
    }
    return UploadFailedReason::unknown;
}

TolvikUploaderException::TolvikUploaderException(UploadFailedReason reason, int statusCode,
                                                 QString message, std::optional<QJsonObject> body)
    : reason_(reason), statusCode_(statusCode), message_(std::move(message)),
      body_(std::move(body)) {
    // Built in the body because toString reads the other members, which must be set by then.
    utf8_ = toString().toUtf8();
}

QString TolvikUploaderException::toString() const {
    // The message is filled in last, so a "%1" inside it is not taken for a placeholder. An
    // example is "TolvikUploaderException(unknown, 0): init failed".
    return QStringLiteral("TolvikUploaderException(%1, %2): %3")
        .arg(uploadFailedReasonName(reason_))
        .arg(statusCode_)
        .arg(message_);
}
