#include "sqlite_transaction.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

namespace {
// One name serves every depth: ROLLBACK TO and RELEASE act on the innermost
// savepoint of that name.
constexpr const char* savepointName = "sqlite_transaction";
} // namespace

SqliteTransaction::SqliteTransaction(SQLite::Database& db)
    : db_(db), nested_(sqlite3_get_autocommit(db.getHandle()) == 0) {
    if (nested_) {
        db_.exec(std::string("SAVEPOINT ") + savepointName);
    } else {
        // IMMEDIATE takes the write lock now, waiting under the busy timeout. A
        // deferred BEGIN that reads first and writes later fails at once with
        // "database is locked" when another connection wrote in between (WAL).
        db_.exec("BEGIN IMMEDIATE");
    }
}

SqliteTransaction::~SqliteTransaction() {
    if (finished_) {
        return;
    }
    // Never throws: SQLite may already have rolled back by itself (SQLITE_FULL,
    // SQLITE_IOERR), which makes these statements fail harmlessly.
    if (nested_) {
        db_.tryExec(std::string("ROLLBACK TO ") + savepointName);
        db_.tryExec(std::string("RELEASE ") + savepointName);
    } else {
        db_.tryExec("ROLLBACK");
    }
}

void SqliteTransaction::commit() {
    if (nested_) {
        db_.exec(std::string("RELEASE ") + savepointName);
    } else {
        db_.exec("COMMIT");
    }
    finished_ = true;
}
