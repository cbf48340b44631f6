#include "features/company/data/reply_log_text.h"

#include "features/auth/domain/auth_identifier.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonValue redactValue(const QJsonValue& value);

QJsonValue redactEntry(const QString& key, const QJsonValue& value) {
    if (value.isString()) {
        if (key == QLatin1String("email") || key == QLatin1String("owner_email")) {
            return AuthIdentifier{QStringLiteral("email"), value.toString()}.redacted();
        }
        if (key == QLatin1String("phone")) {
            return AuthIdentifier{QStringLiteral("phone"), value.toString()}.redacted();
        }
        if (key == QLatin1String("token")) {
            return QStringLiteral("***");
        }
    }
    return redactValue(value);
}

QJsonValue redactValue(const QJsonValue& value) {
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            it.value() = redactEntry(it.key(), it.value());
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it) {
            *it = redactValue(*it);
        }
        return array;
    }
    return value;
}

} // namespace

QString replyLogText(const QJsonValue& body) {
    const QJsonValue redacted = redactValue(body);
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
