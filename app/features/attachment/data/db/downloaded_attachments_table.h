#pragma once

#include <QString>

// Where the user's copy of each downloaded attachment was saved.
class DownloadedAttachmentsTable {
public:
    static constexpr const char* tableName = "downloaded_attachments";

    static QString declaration() {
        return QStringLiteral("attachment_id TEXT NOT NULL, "
                              "file_path TEXT NOT NULL, "
                              "downloaded_at INTEGER NOT NULL, "
                              "PRIMARY KEY (attachment_id)");
    }
};
