#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "core/socket/socket_payload.h"

#include <exception>
#include <optional>

// Reading the `data` of socket events. The socket service hands every handler
// the event's data already JSON-decoded (a text that is not JSON stays a text).

// The payload as an object, or its `data` entry when that is itself an object;
// nothing when the payload is not an object.
std::optional<QJsonObject> unwrapDataObject(const QJsonValue& payload);

// The object's `data` entry when that is an object, else the object itself.
QJsonObject innerDataObject(const QJsonObject& object);

// Any JSON value as text: a text as it is, a whole number without a fraction,
// true/false, an object or list as compact JSON; null or absent give the empty text.
QString jsonValueText(const QJsonValue& value);

// True when the object holds `key` with a value other than null.
bool hasValue(const QJsonObject& object, QLatin1String key);

// Parses an ISO-8601 date-time leniently (with or without offset and fraction);
// nothing when it does not parse.
std::optional<QDateTime> parseLenientDateTime(const QString& text);

// Thrown by the payload readers when a key holds a value of the wrong type.
class PayloadFormatError : public std::exception {
public:
    explicit PayloadFormatError(QString message) : message_(std::move(message).toUtf8()) {}
    const char* what() const noexcept override { return message_.constData(); }

private:
    QByteArray message_;
};

// Typed reads that throw PayloadFormatError on a wrong type; null counts as absent.
std::optional<QString> optionalText(const QJsonObject& object, QLatin1String key);
std::optional<bool> optionalBool(const QJsonObject& object, QLatin1String key);
QString requiredText(const QJsonObject& object, QLatin1String key);
