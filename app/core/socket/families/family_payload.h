#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "core/socket/socket_payload.h"
#include "core/types/json_fields.h"

#include <optional>

// Reading the `data` of socket events. The socket service hands every handler
// the event's data already JSON-decoded (a text that is not JSON stays a text).

// The payload as an object, or its `data` entry when that is itself an object;
// nothing when the payload is not an object.
std::optional<QJsonObject> unwrapDataObject(const QJsonValue& payload);

// The object's `data` entry when that is an object, else the object itself.
QJsonObject innerDataObject(const QJsonObject& object);

// Any JSON value as text, the socket families' form: a text as it is, a whole number below
// 9e15 without a fraction, others to seventeen digits, true/false, an object or list as
// compact JSON; null or absent give the empty text.
inline QString jsonValueText(const QJsonValue& value) {
    return json_fields::textOf(value, json_fields::NumberText::seventeenDigits);
}

// The readers throw JsonShapeError; the socket families and their tests name it so.
using PayloadFormatError = JsonShapeError;
