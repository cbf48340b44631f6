#pragma once

#include <QString>

// Downloaded copies of remote files, one row per canonical URL; pruned by last access.
class CacheEntriesTable {
public:
    static constexpr const char* tableName = "cache_entries";

    static QString declaration() {
        return QStringLiteral("id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                              "cache_key TEXT NOT NULL UNIQUE, "
                              "cache_value TEXT NOT NULL, "
                              "size_bytes INTEGER NOT NULL, "
                              "cached_at INTEGER NOT NULL, "
                              "last_accessed INTEGER NOT NULL");
    }
};
