#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The common rules of the AI records: a present, non-null member must have its type or the
// reader throws JsonShapeError; absent and null read alike; times are read leniently and
// unreadable text gives none.
namespace ai_json {

// Must be text; absent or null throws too.
QString requiredText(const QJsonObject& json, const QString& key);
QString textOr(const QJsonObject& json, const QString& key, const QString& fallback = {});
std::optional<QString> optionalText(const QJsonObject& json, const QString& key);
std::optional<qint64> optionalInt(const QJsonObject& json, const QString& key);
bool boolOr(const QJsonObject& json, const QString& key, bool fallback);
// Optional text read as an ISO-8601 time.
std::optional<QDateTime> optionalInstant(const QJsonObject& json, const QString& key);
// An array whose every element is text; absent or null gives an empty list.
QStringList textArray(const QJsonObject& json, const QString& key);
// An array, or none for absent or null.
std::optional<QJsonArray> optionalArray(const QJsonObject& json, const QString& key);
// The object elements of an array; other elements are skipped.
QList<QJsonObject> objectElements(const QJsonArray& array);

} // namespace ai_json
