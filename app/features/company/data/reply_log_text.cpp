#include "features/company/data/reply_log_text.h"

#include "features/auth/domain/auth_identifier.h"
#include "utils/common/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString replyLogText(const QJsonValue& body) {
    const QJsonValue redacted = AuthIdentifier::redactForLog(body);
    if (redacted.isObject() || redacted.isArray()) {
        return compactJsonText(redacted);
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
