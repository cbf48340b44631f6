#include "features/cache/data/db/cache_entries_dao.h"

#include "base_repositories/local_persistence/app_database.h"

#include <SQLiteCpp/Database.h>

QCoro::Task<int> CacheEntriesDao::deleteAll() {
    return db_.run([](SQLite::Database& db) { return db.exec("DELETE FROM cache_entries;"); });
}
