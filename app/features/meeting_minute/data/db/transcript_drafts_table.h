#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <optional>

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

// One stored draft. Times are whole seconds, read back as local time.
struct TranscriptDraftRow {
    QString id;
    QString eventId;
    QString meetingMinuteId;
    QString transcript;
    qint64 recordingSeconds = 0;
    QString audioPath;
    QDateTime createdAt;
    QDateTime updatedAt;

    // Camel-case keys of the fields; times as milliseconds since the epoch.
    QJsonObject toJson() const;
    // "TranscriptDraftRow(id: d1, eventId: e1, …)".
    QString toString() const;

    bool operator==(const TranscriptDraftRow&) const = default;
};

// A row to write: only present columns are written, and an insert needs all eight.
struct TranscriptDraftsCompanion {
    std::optional<QString> id;
    std::optional<QString> eventId;
    std::optional<QString> meetingMinuteId;
    std::optional<QString> transcript;
    std::optional<qint64> recordingSeconds;
    std::optional<QString> audioPath;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    // The table's implicit row id; never set by the app.
    std::optional<qint64> rowid;

    // The field name of the first column an insert lacks ("id", …), or nothing.
    std::optional<QString> missingColumn() const;
    // "TranscriptDraftsCompanion(id: …, …, rowid: …)", absent values as "absent".
    QString toString() const;

    bool operator==(const TranscriptDraftsCompanion&) const = default;
};

inline std::size_t qHash(const TranscriptDraftRow& row, std::size_t seed = 0) {
    return qHashMulti(seed, row.id, row.eventId, row.meetingMinuteId, row.transcript,
                      row.recordingSeconds, row.audioPath, row.createdAt, row.updatedAt);
}
