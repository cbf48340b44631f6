#include "features/ask/data/db/cached_llm_sessions_dao.h"

#include "base_repositories/local_persistence/app_database.h"

#include <SQLiteCpp/Database.h>

QCoro::Task<int> CachedLlmSessionsDao::deleteAll() {
    return db_.run(
        [](SQLite::Database& db) { return db.exec("DELETE FROM cached_llm_sessions;"); });
}
