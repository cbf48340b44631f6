#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The reading of server dates that are never absent: an ISO-8601 text, or the Unix epoch
// (held as a local time) when the text is missing or unreadable.
QDateTime dateOrEpoch(const std::optional<QString>& text);
