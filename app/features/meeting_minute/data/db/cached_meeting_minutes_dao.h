#pragma once

#include <QCoroTask>

class AppDatabase;

// Access object of the "cached_meeting_minutes" table; reached as AppDatabase's
// cachedMeetingMinutesDao().
class CachedMeetingMinutesDao {
public:
    explicit CachedMeetingMinutesDao(AppDatabase& db) : db_(db) {}

    // Deletes every row; the number of rows deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
