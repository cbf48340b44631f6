/*
 * Builds a JSON object as a list of keys, each with the finished JSON text of its value. The
 * insert overloads encode their value at once and hand the text to put, so a nested object keeps
 * its own key order and later changes to it do not reach the outer one. toJsonText then only joins
 * the stored pieces.
 */
#include "utils/common/ordered_json_object.h"

#include "utils/common/json_text.h"

#include <QJsonDocument>

OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const QJsonValue& value) {
    put(key, compactJsonText(value));
    return *this;
}

OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const OrderedJsonObject& value) {
    put(key, value.toJsonText());
    return *this;
}

OrderedJsonObject& OrderedJsonObject::insert(const QString& key,
                                             const QList<OrderedJsonObject>& values) {
    QString text = QStringLiteral("[");
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += QLatin1Char(',');
        }
        text += values[i].toJsonText();
    }
    text += QLatin1Char(']');
    put(key, std::move(text));
    return *this;
}

// The text is later written out unescaped, so it must already be valid JSON. The search is linear,
// which keeps the order without a second index but costs more with each key.
void OrderedJsonObject::put(const QString& key, QString jsonText) {
    for (Entry& entry : entries_) {
        if (entry.key == key) {
            entry.jsonText = std::move(jsonText);
            return;
        }
    }
    entries_.append({key, std::move(jsonText)});
}

QList<QString> OrderedJsonObject::keys() const {
    QList<QString> result;
    result.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        result.append(entry.key);
    }
    return result;
}

QString OrderedJsonObject::toJsonText() const {
    QString text = QStringLiteral("{");
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (i > 0) {
            text += QLatin1Char(',');
        }
        appendJsonString(text, entries_[i].key);
        text += QLatin1Char(':');
        text += entries_[i].jsonText;
    }
    text += QLatin1Char('}');
    return text;
}

// Parses the written text again, because the values are held only as text.
QJsonObject OrderedJsonObject::toJsonObject() const {
    return QJsonDocument::fromJson(toJsonBytes()).object();
}
