#include "utils/common/json_text.h"

#include <QJsonDocument>

QString compactJsonText(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString compactJsonText(const QJsonArray& array) {
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString compactJsonText(const QJsonValue& value) {
    if (value.isObject()) {
        return compactJsonText(value.toObject());
    }
    if (value.isArray()) {
        return compactJsonText(value.toArray());
    }
    // A scalar: a document holds only an object or an array, so encode it inside a list and
    // drop the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}
