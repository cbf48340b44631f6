/*
 * Gives the name and column list of the table that holds unsent messages. With temp_id as primary
 * key, a second row for the same temporary id conflicts instead of being added beside the first.
 */
#pragma once

#include <QString>

// The outbox: one row per message whose send failed, keyed by its temporary id.
class PendingMessagesTable {
public:
    static constexpr const char* tableName = "pending_messages";

    // Covers just the columns and the key; the text between the parentheses of a CREATE TABLE
    // statement.
    static QString declaration() {
        return QStringLiteral("temp_id TEXT NOT NULL, "
                              "conversation_slug TEXT NOT NULL, "
                              "content TEXT NOT NULL, "
                              "reply_to_id TEXT NULL, "
                              "reply_to_sender_name TEXT NULL, "
                              "reply_to_content TEXT NULL, "
                              "created_at INTEGER NOT NULL, "
                              "message_type TEXT NULL, "
                              "upload_ids TEXT NULL, "
                              "attachments_json TEXT NULL, "
                              "PRIMARY KEY (temp_id)");
    }
};
