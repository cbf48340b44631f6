#include "features/ai_mention/data/db/cached_mentionable_keywords_dao.h"

#include "base_repositories/local_persistence/app_database.h"

#include <SQLiteCpp/Database.h>

QCoro::Task<int> CachedMentionableKeywordsDao::deleteAll() {
    return db_.run(
        [](SQLite::Database& db) { return db.exec("DELETE FROM cached_mentionable_keywords;"); });
}
