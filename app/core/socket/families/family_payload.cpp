#include "core/socket/families/family_payload.h"

#include "core/types/delta_cursor.h"
#include "utils/common/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

std::optional<QJsonObject> unwrapDataObject(const QJsonValue& payload) {
    if (!payload.isObject()) {
        return std::nullopt;
    }
    return innerDataObject(payload.toObject());
}

QJsonObject innerDataObject(const QJsonObject& object) {
    const QJsonValue data = object.value(QLatin1String("data"));
    return data.isObject() ? data.toObject() : object;
}

QString jsonValueText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (std::trunc(d) == d && std::fabs(d) < 9.0e15) {
            return QString::number(static_cast<qint64>(d));
        }
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Array:
    case QJsonValue::Object:
        return compactJsonText(value);
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

bool hasValue(const QJsonObject& object, QLatin1String key) {
    const QJsonValue value = object.value(key);
    return !value.isUndefined() && !value.isNull();
}

std::optional<QDateTime> parseLenientDateTime(const QString& text) {
    const std::optional<qint64> micros = DeltaCursor::parseMicros(text);
    if (!micros) {
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(*micros / 1000, Qt::UTC);
}

std::optional<QString> optionalText(const QJsonObject& object, QLatin1String key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    if (!value.isString()) {
        throw PayloadFormatError(
            QStringLiteral("%1 is %2, not a text").arg(QString(key), jsonTypeName(value)));
    }
    return value.toString();
}

std::optional<bool> optionalBool(const QJsonObject& object, QLatin1String key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    if (!value.isBool()) {
        throw PayloadFormatError(
            QStringLiteral("%1 is %2, not a boolean").arg(QString(key), jsonTypeName(value)));
    }
    return value.toBool();
}

QString requiredText(const QJsonObject& object, QLatin1String key) {
    const QJsonValue value = object.value(key);
    if (!value.isString()) {
        throw PayloadFormatError(
            QStringLiteral("%1 is %2, not a text").arg(QString(key), jsonTypeName(value)));
    }
    return value.toString();
}
