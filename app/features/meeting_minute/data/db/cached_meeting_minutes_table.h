#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// Meeting minutes per company; the same minute may be cached once per company.
class CachedMeetingMinutesTable {
public:
    static constexpr const char* tableName = "cached_meeting_minutes";

    static QString declaration() {
        return QStringLiteral("minute_id TEXT NOT NULL, "
                              "company_id TEXT NOT NULL, "
                              "meeting_at INTEGER NOT NULL, "
                              "updated_at INTEGER NOT NULL, "
                              "raw_json TEXT NOT NULL, "
                              "cached_at INTEGER NOT NULL, "
                              "PRIMARY KEY (minute_id, company_id)");
    }
};

// One cached minute: the server's object as JSON text with the keys the reads order by.
struct CachedMeetingMinuteRow {
    QString minuteId;
    QString companyId;
    QDateTime meetingAt;
    QDateTime updatedAt;
    QString rawJson;
    // Local time of the write.
    QDateTime cachedAt;

    // Keys "minuteId", "companyId", "meetingAt", "updatedAt", "rawJson", "cachedAt"; times
    // as milliseconds since the epoch.
    QJsonObject toJson() const;
    // "CachedMeetingMinuteRow(minuteId: 1, companyId: c, …)".
    QString toString() const;

    bool operator==(const CachedMeetingMinuteRow&) const = default;
};

// A row to write: each column present or absent; only present columns are written, and an
// insert needs all six.
struct CachedMeetingMinutesCompanion {
    std::optional<QString> minuteId;
    std::optional<QString> companyId;
    std::optional<QDateTime> meetingAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> rawJson;
    std::optional<QDateTime> cachedAt;
    // The table's implicit row id; never set by the app.
    std::optional<qint64> rowid;

    // The field name of the first column an insert lacks ("minuteId", …), or nothing.
    std::optional<QString> missingColumn() const;
    // "CachedMeetingMinutesCompanion(minuteId: …, …, rowid: …)", absent values as "absent".
    QString toString() const;

    bool operator==(const CachedMeetingMinutesCompanion&) const = default;
};
