#pragma once

#include "sqlite_export.h"

#include <type_traits>
#include <utility>

namespace SQLite {
class Database;
}

// Scoped transaction on one connection: BEGIN IMMEDIATE at construction, or a SAVEPOINT when
// a transaction is already open, so transactions nest. Rolled back on destruction
// unless commit() was called, which is what makes an exception undo the work.
class SQLITE_WORKER_EXPORT SqliteTransaction {
public:
    explicit SqliteTransaction(SQLite::Database& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    // COMMIT (or RELEASE of the savepoint). Throws SQLite::Exception when SQLite
    // refuses; the destructor then rolls back.
    void commit();
    bool isNested() const { return nested_; }

    // Runs `fn(db)` inside a transaction and returns its result; anything thrown
    // rolls the transaction back and propagates.
    template <class F>
    static auto run(SQLite::Database& db, F&& fn) -> std::invoke_result_t<F&, SQLite::Database&> {
        SqliteTransaction transaction(db);
        if constexpr (std::is_void_v<std::invoke_result_t<F&, SQLite::Database&>>) {
            fn(db);
            transaction.commit();
        } else {
            auto result = fn(db);
            transaction.commit();
            return result;
        }
    }

private:
    SQLite::Database& db_;
    bool nested_ = false;
    bool finished_ = false;
};
