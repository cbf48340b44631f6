#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

// Comparisons of check-then-sync cursors. A cursor is (last update time as
// ISO-8601 text, id of the last row); each feature stores one per list.
class DeltaCursor {
public:
    // Whether the candidate lies after the current cursor. Equal times order
    // by id (code-unit order); an unparsable candidate time is never newer.
    static bool isNewer(const QString& candidateId, const QString& candidateTime,
                        const QString& currentId, const QString& currentTime);

    // After an empty sync that the server's check asked for, the cursor to
    // advance to so the same check does not ask again; nothing when the
    // server's latest time is not after the local one.
    static std::optional<std::pair<QString, QString>>
    gateFloor(const QString& localTime, const QString& localId,
              const std::optional<QDateTime>& serverLatest,
              const std::optional<QString>& serverLatestText);

    // Microseconds since the epoch of an ISO-8601 text; a text without an
    // offset is local time. Nothing when it does not parse.
    static std::optional<qint64> parseMicros(const QString& text);
};
