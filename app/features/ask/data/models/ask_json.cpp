#include "features/ask/data/models/ask_json.h"

#include "features/company/domain/json_fields.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ask::json {

std::optional<QString> firstText(const QJsonObject& json, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull()) {
            continue;
        }
        if (!value.isString()) {
            throw JsonShapeError(std::string("\"") + key + "\" is not text");
        }
        return value.toString();
    }
    return std::nullopt;
}

std::optional<bool> optionalBool(const QJsonObject& json, const char* key) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    if (!value.isBool()) {
        throw JsonShapeError(std::string("\"") + key + "\" is not a bool");
    }
    return value.toBool();
}

std::optional<QJsonObject> optionalObject(const QJsonObject& json, const char* key) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    if (!value.isObject()) {
        throw JsonShapeError(std::string("\"") + key + "\" is not an object");
    }
    return value.toObject();
}

std::optional<QString> cursorField(const QJsonValue& value) {
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    if (value.isString()) {
        return value.toString();
    }
    if (value.isDouble()) {
        const double number = value.toDouble();
        const qint64 whole = qint64(number);
        return double(whole) == number ? QString::number(whole) : QString::number(number);
    }
    if (value.isBool()) {
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    const QJsonDocument document =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

} // namespace ask::json
