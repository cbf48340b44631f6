#include "features/notes/data/db/cached_notes_dao.h"

#include "base_repositories/local_persistence/app_database.h"

#include <SQLiteCpp/Database.h>

QCoro::Task<int> CachedNotesDao::deleteAll() {
    return db_.run([](SQLite::Database& db) { return db.exec("DELETE FROM cached_notes;"); });
}
