#pragma once

#include "base_repositories/local_persistence/cached_list_support.h"
#include "features/notes/data/db/cached_notes_table.h"
#include "features/notes/domain/entities/note.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class CachedNotesDao;
class SharedPrefUtils;

// Each company's cached notes (the server's objects) and its sync cursor, plain text under
// "note_sync_cursor_<companyId>". Never throws: every failure is logged under
// "NoteLocalDataSource" and the fallback returned.
class NoteLocalDataSource {
public:
    static constexpr char logName[] = "NoteLocalDataSource";
    static constexpr char cursorKeyPrefix[] = "note_sync_cursor_";
    // The wipe takes every key of the family, with or without the separator.
    static constexpr char cursorWipePrefix[] = "note_sync_cursor";

    // `prefs` null means the process-wide store.
    explicit NoteLocalDataSource(CachedNotesDao& dao,
                                 std::shared_ptr<SharedPrefUtils> prefs = nullptr);

    // Newest created first, at most 30; rows that do not read are left out.
    QCoro::Task<QList<Note>> getNotes(QString companyId);
    // Notes without an id or a source object are left out.
    QCoro::Task<void> upsertNotes(QDateTime now, QString companyId, QList<Note> notes);
    // Writes a fetched first page and drops the company's rows it no longer vouches for:
    // all others when `complete`, else only those created since its oldest known note.
    QCoro::Task<void> reconcileNotes(QDateTime now, QString companyId, bool complete,
                                     QList<Note> notes);
    QCoro::Task<void> deleteById(QString companyId, QString noteId);
    // A sync's deletions, in their order, then its changed notes, written at once.
    QCoro::Task<void> applySync(QDateTime now, QString companyId, QStringList deletedIds,
                                QList<Note> notes);
    // Nothing without a cached row for the company; else the stored cursor when it is not
    // empty; else the "updated_at" text of the company's newest row.
    QCoro::Task<std::optional<QString>> getSince(QString companyId);
    QCoro::Task<void> setSince(QString companyId, QString since);
    QCoro::Task<void> clearSince(QString companyId);
    // Every row, then every company's cursor, each step on its own.
    QCoro::Task<void> clearAll();

    static QString cursorKey(const QString& companyId);
    static std::optional<CachedNotesCompanion> toCompanion(const QString& companyId,
                                                           const Note& note, const QDateTime& now);

private:
    CachedNotesDao& dao_;
    CachedListSupport cache_;
    // A read or a write may end after the providers took the store with them.
    LifetimeGuard lifetime_;
};
