#pragma once

#include <array>

namespace SQLite {
class Database;
}

namespace faultwick {

// The library database's tables and indexes, as statements on an open
// connection. Used by AppDatabase for creating, upgrading and wiping the file.
class ReportSchema {
public:
    struct TableEntry {
        const char* name;
        const char* (*createStatement)();
    };

    static constexpr int version = 7;

    // The 14 tables in schema order, which is also the order of creating and of
    // dropping them.
    static const std::array<TableEntry, 14>& tables();

    static void createTables(SQLite::Database& db);
    static void dropTables(SQLite::Database& db);
    // The tables that upgrade steps 2 and 6 add, each only when absent.
    static void createHttpTables(SQLite::Database& db);
    static void createWsTables(SQLite::Database& db);

    // The 11 indexes of the report tables. One of them is created without
    // IF NOT EXISTS, so this runs only right after the tables were created.
    static void createIndexes(SQLite::Database& db);
    // The 5 indexes of the HTTP capture tables.
    static void createHttpIndexes(SQLite::Database& db);
    // The 4 indexes of the WebSocket capture tables.
    static void createWsIndexes(SQLite::Database& db);
};

} // namespace faultwick
