#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// Typed reads of the conversation feature's server objects, on top of json_fields; a null
// counts as absent and a value of the wrong kind throws JsonShapeError.
namespace model_json {

[[noreturn]] void malformed(const QString& key, const char* expected);

// A whole number; a fraction or any other kind throws.
std::optional<int> strictInt(const QJsonObject& json, const QString& key);
// A text that must be an ISO-8601 date-time when present.
std::optional<QDateTime> strictDate(const QJsonObject& json, const QString& key);
// A non-empty text that parses; anything else is nothing, never an error.
std::optional<QDateTime> lenientDate(const QJsonValue& value);
// A list when present; anything else throws.
std::optional<QJsonArray> strictList(const QJsonObject& json, const QString& key);

} // namespace model_json
