#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <optional>

// The compact JSON text of an object or array (no spaces or line breaks), the
// form stored in caches and preferences.
QString compactJsonText(const QJsonObject& object);
QString compactJsonText(const QJsonArray& array);
// Any value as compact JSON: an object or array as above, a string quoted, a number, true,
// false or null (undefined too). The one place a value is written as JSON text.
QString compactJsonText(const QJsonValue& value);
// A text as a JSON string, quoted and escaped exactly as the functions above write
// it; for code that assembles small fixed-shape objects in a hot path.
QString compactJsonString(QStringView text);
// compactJsonString(text) appended to `out`.
void appendJsonString(QString& out, QStringView text);
// The value of a JSON string's body (the text between its quotes), unescaped in runs; nothing
// when it is not valid JSON (an unknown or cut escape, a raw control character) or holds a raw
// lone surrogate, which parsers read apart.
std::optional<QString> decodeJsonStringBody(QStringView body);
// A flag as senders write it: a bool, a number (non-zero is true) or the text "true", "false",
// "1" or "0" in any case; nothing for anything else, so the caller can try the next place.
std::optional<bool> jsonFlagOf(const QJsonValue& value);
