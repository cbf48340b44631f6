#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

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

// One cached note: the server's object as JSON text with the times the reads order by
// (whole seconds).
struct CachedNoteRow {
    QString noteId;
    QString companyId;
    QDateTime createdAt;
    QDateTime updatedAt;
    QString rawJson;
    // Local time of the write.
    QDateTime cachedAt;

    // Keys "noteId", "companyId", "createdAt", "updatedAt", "rawJson", "cachedAt"; times as
    // milliseconds since the epoch.
    QJsonObject toJson() const;
    // "CachedNoteRow(noteId: 1, companyId: c, …)".
    QString toString() const;

    bool operator==(const CachedNoteRow&) const = default;
};

// A row to write: an insert needs all six columns.
struct CachedNotesCompanion {
    std::optional<QString> noteId;
    std::optional<QString> companyId;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> rawJson;
    std::optional<QDateTime> cachedAt;
    // The table's implicit row id; never set by the app.
    std::optional<qint64> rowid;

    // The field name of the first column an insert lacks ("noteId", …), or nothing.
    std::optional<QString> missingColumn() const;
    // "CachedNotesCompanion(noteId: …, …, rowid: …)", absent values as "absent".
    QString toString() const;

    bool operator==(const CachedNotesCompanion&) const = default;
};
