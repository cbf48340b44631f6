/*
 * Converts between JSON values and text, scalars included, by wrapping them in a one-element
 * array.
 */
#include "json_text.h"

#include <QJsonArray>
#include <QJsonDocument>

QByteArray toJsonText(const QJsonValue& value) {
    if (value.isUndefined()) {
        return "null";
    }
    // The number 5 is written as [5], and cutting the first and last byte leaves 5.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QJsonValue parseJsonText(const QByteArray& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text + "]", &error);
    // The size check rejects text such as 1,2, which parses once wrapped but holds two values.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) {
        return QJsonValue(QJsonValue::Undefined);
    }
    return doc.array().first();
}
