#pragma once

#include <QByteArray>
#include <QJsonValue>

// Compact JSON text of any JSON value, scalars included (QJsonDocument only takes
// objects and arrays).
QByteArray toJsonText(const QJsonValue& value);

// Parses any JSON value, scalars included; undefined when the text is not JSON.
QJsonValue parseJsonText(const QByteArray& text);
