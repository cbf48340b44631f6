#include "features/company/data/reply_log_text.h"

#include "features/auth/domain/auth_identifier.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString replyLogText(const QJsonValue& body) {
    const QJsonValue redacted = AuthIdentifier::redactForLog(body);
    if (redacted.isObject()) {
        return QString::fromUtf8(QJsonDocument(redacted.toObject()).toJson(QJsonDocument::Compact));
    }
    if (redacted.isArray()) {
        return QString::fromUtf8(QJsonDocument(redacted.toArray()).toJson(QJsonDocument::Compact));
    }
    if (redacted.isString()) {
        return redacted.toString();
    }
    if (redacted.isDouble()) {
        return QString::number(redacted.toDouble());
    }
    if (redacted.isBool()) {
        return redacted.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    return QStringLiteral("null");
}
