#include "features/meeting_minute/data/db/cached_meeting_minutes_dao.h"

#include "base_repositories/local_persistence/app_database.h"

#include <SQLiteCpp/Database.h>

QCoro::Task<int> CachedMeetingMinutesDao::deleteAll() {
    return db_.run(
        [](SQLite::Database& db) { return db.exec("DELETE FROM cached_meeting_minutes;"); });
}
