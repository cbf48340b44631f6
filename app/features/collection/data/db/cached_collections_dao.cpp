#include "features/collection/data/db/cached_collections_dao.h"

#include "base_repositories/local_persistence/app_database.h"

#include <SQLiteCpp/Database.h>

QCoro::Task<int> CachedCollectionsDao::deleteAll() {
    return db_.run([](SQLite::Database& db) { return db.exec("DELETE FROM cached_collections;"); });
}
