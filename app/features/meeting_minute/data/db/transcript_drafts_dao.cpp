#include "features/meeting_minute/data/db/transcript_drafts_dao.h"

#include "base_repositories/local_persistence/app_database.h"

#include <SQLiteCpp/Database.h>

QCoro::Task<int> TranscriptDraftsDao::deleteAll() {
    return db_.run([](SQLite::Database& db) { return db.exec("DELETE FROM transcript_drafts;"); });
}
