#pragma once

#include <QDateTime>
#include <QString>

namespace faultwick {

// ISO 8601 text of `time` in UTC: "2024-01-01T09:30:00.123Z" (four-digit year, milliseconds
// always, microseconds never since QDateTime holds none). Years outside 0..9999 take a sign
// and six digits.
QString toIsoUtc(const QDateTime& time);

} // namespace faultwick
