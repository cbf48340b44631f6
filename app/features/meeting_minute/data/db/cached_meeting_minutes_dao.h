#pragma once

#include "features/meeting_minute/data/db/cached_meeting_minutes_table.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <vector>

class AppDatabase;

// Access object of the "cached_meeting_minutes" table; reached as AppDatabase's
// cachedMeetingMinutesDao(). Errors reach the caller.
class CachedMeetingMinutesDao {
public:
    static constexpr char logName[] = "CachedMeetingMinutesDao";

    explicit CachedMeetingMinutesDao(AppDatabase& db) : db_(db) {}

    // One batch: each row inserted, or updated where its (minute, company) exists. A row
    // that lacks a column fails the whole batch, naming the column.
    QCoro::Task<void> upsertAll(std::vector<CachedMeetingMinutesCompanion> rows);
    QCoro::Task<void> deleteById(QString companyId, QString minuteId);
    // Deletes every row; the number of rows deleted.
    QCoro::Task<int> deleteAll();
    // The company's row changed last (the greater minute id among equal times).
    QCoro::Task<std::optional<CachedMeetingMinuteRow>> newestRow(QString companyId);

private:
    AppDatabase& db_;
};
