/*
 * Walks a body stored as a JSON array of operations and gathers its image sources. The upload-id
 * filter runs on that already distinct list, so its result keeps the same order and holds no
 * duplicates either.
 */
#include "features/signature/presentation/utils/signature_delta_images.h"

#include "core/logging/dev_log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

QStringList signatureImageRefs(const QString& content) {
    if (content.isEmpty()) {
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument decoded = QJsonDocument::fromJson(content.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        devLog(QStringLiteral("content is not delta json: ") + parseError.errorString(),
               QString::fromLatin1(signature_delta_images::logName));
        return {};
    }
    if (!decoded.isArray()) {
        return {};
    }
    QStringList sources;
    // Entries of another shape drop out without a check of their own: a text insert turns into an
    // empty object, whose "image" is undefined and so not a string.
    for (const QJsonValue& op : decoded.array()) {
        const QJsonValue insert = op.toObject().value(QStringLiteral("insert"));
        const QJsonValue image = insert.toObject().value(QStringLiteral("image"));
        if (image.isString() && !image.toString().isEmpty() &&
            !sources.contains(image.toString())) {
            sources.append(image.toString());
        }
    }
    return sources;
}

bool isSignatureUploadId(const QString& source) {
    // "abc123" passes; "a/b.png" fails on the slash, and so does a local file path written with
    // slashes.
    return !source.startsWith(QLatin1String("http")) && !source.contains(u'/');
}

QStringList signatureUploadIds(const QString& content) {
    QStringList ids;
    for (const QString& source : signatureImageRefs(content)) {
        if (isSignatureUploadId(source)) {
            ids.append(source);
        }
    }
    return ids;
}
