#pragma once

#include <QString>

// The personal AI chat sessions per provider's history list. No foreign key to
// their messages: the writer removes a session's messages itself.
class CachedLlmSessionsTable {
public:
    static constexpr const char* tableName = "cached_llm_sessions";

    static QString declaration() {
        return QStringLiteral("session_id TEXT NOT NULL, "
                              "provider TEXT NOT NULL, "
                              "llm_config_id TEXT NOT NULL, "
                              "title TEXT NOT NULL, "
                              "updated_at INTEGER NOT NULL, "
                              "raw_json TEXT NOT NULL, "
                              "cached_at INTEGER NOT NULL, "
                              "PRIMARY KEY (session_id)");
    }
};
