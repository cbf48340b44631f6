#pragma once

#include <QString>

// Server messages kept per conversation as their raw JSON; ordered by
// (created_at, message_id). The AI assistant keeps its messages here too.
class CachedMessagesTable {
public:
    static constexpr const char* tableName = "cached_messages";

    static QString declaration() {
        return QStringLiteral("message_id TEXT NOT NULL, "
                              "conversation_slug TEXT NOT NULL, "
                              "created_at INTEGER NOT NULL, "
                              "updated_at INTEGER NULL, "
                              "is_deleted INTEGER NOT NULL DEFAULT 0 CHECK (is_deleted IN (0, 1)), "
                              "raw_json TEXT NOT NULL, "
                              "cached_at INTEGER NOT NULL, "
                              "PRIMARY KEY (message_id)");
    }
};
