#pragma once

#include <QDateTime>
#include <QJsonValue>

#include <optional>

// The date reader of the ticket and task models: a non-empty JSON string in one of the ISO
// forms json_fields::parseIsoDateTime reads, as local time; anything else gives nothing.
// Kept in domain/ so that the task records read their dates the same way.
std::optional<QDateTime> parseWorkRequestDate(const QJsonValue& value);
