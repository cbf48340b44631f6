#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <stdexcept>

// A server record that does not have the shape its reader needs.
class JsonShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Readers shared by the records of the authentication and company features. A key whose
// value is null counts as missing everywhere.
namespace json_fields {

bool isMissing(const QJsonValue& value);

// Text that must be a JSON string when present.
std::optional<QString> strictText(const QJsonObject& json, const QString& key);
QString strictText(const QJsonObject& json, const QString& key, const QString& fallback);
// Bool that must be a JSON bool when present.
std::optional<bool> strictBool(const QJsonObject& json, const QString& key);
// Whole number that must be a JSON number without a fraction when present.
std::optional<qint64> strictInt(const QJsonObject& json, const QString& key);
// Any scalar turned to its text (7 gives "7"); arrays and objects give their JSON text.
std::optional<QString> looseText(const QJsonObject& json, const QString& key);
QString textOf(const QJsonValue& value);
// Object that must be a JSON object when present.
std::optional<QJsonObject> strictObject(const QJsonObject& json, const QString& key);

// Lenient ISO-8601: date, optional time after "T" or a blank, optional fraction, optional
// "Z" or offset; without a zone the time is local. Nothing when it does not parse.
std::optional<QDateTime> parseIsoDateTime(const QString& text);
// ISO-8601 with milliseconds (microseconds are not kept by QDateTime), "Z" for UTC.
QString formatIsoDateTime(const QDateTime& value);

QJsonValue orNull(const std::optional<QString>& value);

} // namespace json_fields
