/*
 * Sorts upload errors into those worth another attempt and those that are final, and picks the
 * text to report for them. The repository's retry loop asks isTransientUploadFailure after each
 * uploader error and uploadFailureResult once it gives up. The latter applies the same transient
 * rule, so the two must stay in step.
 */
#include "features/file_upload/data/repositories/upload_failure_rules.h"

#include "tolvik_uploader_exception.h"

#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace {

bool isBlockedCode(const QJsonValue& value) {
    return value.isString() && (value.toString() == QLatin1String("extension_blocked") ||
                                value.toString() == QLatin1String("mime_blocked"));
}

bool hasText(const QJsonValue& value) {
    return value.isString() && !value.toString().trimmed().isEmpty();
}

// "failed_reason", or "error" when "failed_reason" is absent or null.
QJsonValue failureCodeOf(const QJsonObject& object) {
    const QJsonValue reason = object.value(QStringLiteral("failed_reason"));
    if (reason.isUndefined() || reason.isNull()) {
        return object.value(QStringLiteral("error"));
    }
    // An empty string or a non-string value is returned as it is, without trying "error"; hasText
    // sorts it out later.
    return reason;
}

} // namespace

bool isTransientUploadFailure(const TolvikUploaderException& error) {
    if (const std::optional<QJsonObject>& body = error.body()) {
        const QJsonValue upstream = body->value(QStringLiteral("upstream_status"));
        if (upstream.isDouble()) {
            const double status = upstream.toDouble();
            // JSON numbers arrive as doubles, so only whole values count. A 502 whose body has
            // upstream_status 422 is final, as the server behind it refused the request; 422.5
            // would be ignored.
            if (std::trunc(status) == status && status >= 400 && status <= 499) {
                return false;
            }
        }
    }
    if (error.statusCode() >= 500) {
        return true;
    }
    if (error.statusCode() != 0) {
        return false;
    }
    // Status 0 is left here, and the reason decides: a malformed response or an unreadable file is
    // final, any other reason is retried.
    return error.reason() != UploadFailedReason::malformedResponse &&
           error.reason() != UploadFailedReason::fileUnreadable;
}

bool isFileTypeRejection(const TolvikUploaderException& error) {
    const std::optional<QJsonObject>& body = error.body();
    if (!body) {
        return false;
    }
    if (isBlockedCode(body->value(QStringLiteral("failed_reason"))) ||
        isBlockedCode(body->value(QStringLiteral("error")))) {
        return true;
    }
    const QJsonValue upstream = body->value(QStringLiteral("upstream_body"));
    if (!upstream.isObject()) {
        return false;
    }
    const QJsonObject inner = upstream.toObject();
    return isBlockedCode(inner.value(QStringLiteral("failed_reason"))) ||
           isBlockedCode(inner.value(QStringLiteral("error")));
}

QString uploadFailureResult(const TolvikUploaderException& error) {
    if (error.reason() == UploadFailedReason::fileUnreadable) {
        return QStringLiteral("upload_file_missing");
    }
    // Tested before the file type, so a 503 with a blocked code but no upstream 4xx status is
    // still a connection error.
    if (isTransientUploadFailure(error)) {
        return QStringLiteral("upload_connection_error");
    }
    if (isFileTypeRejection(error)) {
        return QStringLiteral("upload_file_type_blocked");
    }
    if (const std::optional<QJsonObject>& body = error.body()) {
        QList<QJsonValue> candidates;
        const QJsonValue upstream = body->value(QStringLiteral("upstream_body"));
        if (upstream.isObject()) {
            const QJsonObject inner = upstream.toObject();
            // The upstream texts come before the outer ones, and a message before a code. An outer
            // message "Bad gateway" thus loses to an upstream failed_reason "too_large".
            candidates << inner.value(QStringLiteral("message")) << failureCodeOf(inner);
        }
        candidates << body->value(QStringLiteral("message")) << failureCodeOf(*body);
        for (const QJsonValue& candidate : candidates) {
            if (hasText(candidate)) {
                return candidate.toString();
            }
        }
    }
    return error.message();
}
