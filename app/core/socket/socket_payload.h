#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The event data as an object: a text is decoded as JSON first; anything that is not an
// object gives nothing and is logged under "SocketPayload" with its type.
std::optional<QJsonObject> decodeSocketPayload(const QJsonValue& payload, const QString& event);

// The message id an event carries: `message_id`, else `id`, of the payload or of its
// nested `data` object, as text; nothing when absent or empty.
std::optional<QString> socketMessageId(const QJsonValue& payload, const QString& event);
