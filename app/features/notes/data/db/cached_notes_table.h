#pragma once

#include <QString>

// The notes of each company as their JSON, for the instant list and the delta sync.
class CachedNotesTable {
public:
    static constexpr const char* tableName = "cached_notes";

    static QString declaration() {
        return QStringLiteral("note_id TEXT NOT NULL, "
                              "company_id TEXT NOT NULL, "
                              "created_at INTEGER NOT NULL, "
                              "updated_at INTEGER NOT NULL, "
                              "raw_json TEXT NOT NULL, "
                              "cached_at INTEGER NOT NULL, "
                              "PRIMARY KEY (note_id, company_id)");
    }
};
