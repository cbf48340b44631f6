#pragma once

#include <QJsonObject>
#include <QString>

#include <initializer_list>
#include <optional>

// Readers of the assistant's replies: absent and null read alike; a present member of the
// wrong type throws JsonShapeError.
namespace ask::json {

// The first of `keys` that is present; its value must be text.
std::optional<QString> firstText(const QJsonObject& json, std::initializer_list<const char*> keys);
std::optional<bool> optionalBool(const QJsonObject& json, const char* key);
// An object member, or none.
std::optional<QJsonObject> optionalObject(const QJsonObject& json, const char* key);
// A cursor member as text: text as it is, any other value written as text, none for absent.
std::optional<QString> cursorField(const QJsonValue& value);

} // namespace ask::json
