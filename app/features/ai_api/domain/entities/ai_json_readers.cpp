#include "features/ai_api/domain/entities/ai_json_readers.h"

#include "features/company/domain/json_fields.h"

namespace ai_json {

QString requiredText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (!value.isString()) {
        throw JsonShapeError(QStringLiteral("\"%1\" is required text").arg(key).toStdString());
    }
    return value.toString();
}

QString textOr(const QJsonObject& json, const QString& key, const QString& fallback) {
    return json_fields::strictText(json, key, fallback);
}

std::optional<QString> optionalText(const QJsonObject& json, const QString& key) {
    return json_fields::strictText(json, key);
}

std::optional<qint64> optionalInt(const QJsonObject& json, const QString& key) {
    return json_fields::strictInt(json, key);
}

bool boolOr(const QJsonObject& json, const QString& key, bool fallback) {
    return json_fields::strictBool(json, key).value_or(fallback);
}

std::optional<QDateTime> optionalInstant(const QJsonObject& json, const QString& key) {
    const std::optional<QString> text = json_fields::strictText(json, key);
    return text ? json_fields::parseIsoDateTime(*text) : std::nullopt;
}

QStringList textArray(const QJsonObject& json, const QString& key) {
    const std::optional<QJsonArray> array = optionalArray(json, key);
    QStringList texts;
    if (!array) {
        return texts;
    }
    for (const QJsonValue& element : *array) {
        if (!element.isString()) {
            throw JsonShapeError(
                QStringLiteral("\"%1\" holds an element that is not text").arg(key).toStdString());
        }
        texts.append(element.toString());
    }
    return texts;
}

std::optional<QJsonArray> optionalArray(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (json_fields::isMissing(value)) {
        return std::nullopt;
    }
    if (!value.isArray()) {
        throw JsonShapeError(QStringLiteral("\"%1\" is not a list").arg(key).toStdString());
    }
    return value.toArray();
}

QList<QJsonObject> objectElements(const QJsonArray& array) {
    QList<QJsonObject> objects;
    for (const QJsonValue& element : array) {
        if (element.isObject()) {
            objects.append(element.toObject());
        }
    }
    return objects;
}

} // namespace ai_json
