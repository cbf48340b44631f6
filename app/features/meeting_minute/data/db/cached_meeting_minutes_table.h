#pragma once

#include <QString>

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
