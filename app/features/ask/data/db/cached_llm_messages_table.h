#pragma once

#include <QString>

// The newest messages of each personal AI chat session.
class CachedLlmMessagesTable {
public:
    static constexpr const char* tableName = "cached_llm_messages";

    static QString declaration() {
        return QStringLiteral("message_id TEXT NOT NULL, "
                              "session_id TEXT NOT NULL, "
                              "created_at INTEGER NOT NULL, "
                              "raw_json TEXT NOT NULL, "
                              "cached_at INTEGER NOT NULL, "
                              "PRIMARY KEY (message_id)");
    }
};
