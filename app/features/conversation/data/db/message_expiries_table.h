/*
 * Names the countdown table and declares its columns; the primary key on message_id is what
 * insertIfAbsent conflicts on.
 */
#pragma once

#include <QString>

// Self-delete countdowns started on this device; never deleted.
class MessageExpiriesTable {
public:
    static constexpr const char* tableName = "message_expiries";

    // The default lets an insert omit is_fired, and the CHECK rejects numbers other than 0 and 1.
    static QString declaration() {
        return QStringLiteral("message_id TEXT NOT NULL, "
                              "conversation_slug TEXT NOT NULL, "
                              "window_seconds INTEGER NOT NULL, "
                              "started_at INTEGER NOT NULL, "
                              "is_fired INTEGER NOT NULL DEFAULT 0 CHECK (is_fired IN (0, 1)), "
                              "PRIMARY KEY (message_id)");
    }
};
