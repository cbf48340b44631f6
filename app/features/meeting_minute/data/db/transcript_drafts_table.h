#pragma once

#include <QString>

// Crash-safe copies of meeting transcripts not yet saved to the server.
class TranscriptDraftsTable {
public:
    static constexpr const char* tableName = "transcript_drafts";

    static QString declaration() {
        return QStringLiteral("id TEXT NOT NULL, "
                              "event_id TEXT NOT NULL, "
                              "meeting_minute_id TEXT NOT NULL, "
                              "transcript TEXT NOT NULL, "
                              "recording_seconds INTEGER NOT NULL, "
                              "audio_path TEXT NOT NULL, "
                              "created_at INTEGER NOT NULL, "
                              "updated_at INTEGER NOT NULL, "
                              "PRIMARY KEY (id)");
    }
};
