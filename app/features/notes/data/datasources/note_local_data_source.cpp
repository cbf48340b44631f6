/*
 * Caches notes as rows holding their source JSON, through the DAO, and keeps each company's sync
 * cursor in the preferences. Writing turns a note into a row with toCompanion(); reading parses
 * the row's JSON back into a note. The methods that catch errors take a lifetime token before
 * their first co_await and test it before they touch a member afterwards, because the object may
 * be destroyed while they are suspended. New code after a co_await needs the same test.
 */
#include "features/notes/data/datasources/note_local_data_source.h"

#include "features/notes/data/db/cached_notes_dao.h"
#include "features/notes/data/models/note_model.h"
#include "utils/background/background_task.h"
#include "utils/common/json_text.h"
#include "utils/shared_pref_utils.h"

#include <utility>
#include <vector>

namespace {

// Runs on a background thread for upsertNotes() and applySync(), so it uses its arguments and the
// static toCompanion() and no member of the source. The result can be shorter than `notes`, as
// notes that cannot be cached are skipped.
std::vector<CachedNotesCompanion> noteCompanions(const QString& companyId, const QList<Note>& notes,
                                                 const QDateTime& now) {
    std::vector<CachedNotesCompanion> rows;
    rows.reserve(static_cast<std::size_t>(notes.size()));
    for (const Note& note : notes) {
        if (std::optional<CachedNotesCompanion> row =
                NoteLocalDataSource::toCompanion(companyId, note, now)) {
            rows.push_back(std::move(*row));
        }
    }
    return rows;
}

} // namespace

NoteLocalDataSource::NoteLocalDataSource(CachedNotesDao& dao,
                                         std::shared_ptr<SharedPrefUtils> prefs)
    : dao_(dao), cache_(logName, cursorWipePrefix, std::move(prefs)) {
}

QString NoteLocalDataSource::cursorKey(const QString& companyId) {
    // The key has to begin with cursorWipePrefix, the prefix handed to cache_ for the wipe, or
    // clearAll() would miss it.
    return QLatin1String(cursorKeyPrefix) + companyId;
}

std::optional<CachedNotesCompanion>
NoteLocalDataSource::toCompanion(const QString& companyId, const Note& note, const QDateTime& now) {
    // The id is part of the row's key, and the source object is the text getNotes() rebuilds the
    // note from, so a note lacking either cannot be stored.
    if (note.id.isEmpty() || !note.sourceJson) {
        return std::nullopt;
    }
    return CachedNotesCompanion{
        .noteId = note.id,
        .companyId = companyId,
        .createdAt = note.createdAt,
        .updatedAt = note.updatedAt,
        .rawJson = compactJsonText(*note.sourceJson),
        .cachedAt = now,
    };
}

QCoro::Task<QList<Note>> NoteLocalDataSource::getNotes(QString companyId) {
    QList<Note> notes;
    // Taken while the source surely exists; after the co_await, lifetime_ itself may be gone.
    const LifetimeToken alive = lifetime_.token();
    try {
        QCoro::Task<std::vector<CachedNoteRow>> reading = dao_.notes(companyId);
        const std::vector<CachedNoteRow> rows = co_await std::move(reading);
        notes.reserve(static_cast<qsizetype>(rows.size()));
        for (const CachedNoteRow& row : rows) {
            // The inner try confines a parse error to its row: with 5 rows and one unreadable, the
            // other 4 are still returned. An error of the query itself lands in the outer catch
            // and gives an empty list.
            try {
                notes.append(NoteModel::fromJson(CachedListSupport::decodeObject(row.rawJson)));
            } catch (...) {
                // The row stays; the next sync or reload writes it afresh. Gone with its
                // providers, the source logs nothing more.
                if (alive) {
                    cache_.logFailure(QStringLiteral("row parse failed: ") + row.noteId,
                                      std::current_exception());
                }
            }
        }
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("getNotes failed"), std::current_exception());
        }
        notes.clear();
    }
    co_return notes;
}

QCoro::Task<void> NoteLocalDataSource::upsertNotes(QDateTime now, QString companyId,
                                                   QList<Note> notes) {
    const LifetimeToken alive = lifetime_.token();
    try {
        // The JSON texts of a sync's notes are written off the UI thread.
        QCoro::Task<std::vector<CachedNotesCompanion>> converting =
            runInBackground<std::vector<CachedNotesCompanion>>(
                [companyId, notes, now] { return noteCompanions(companyId, notes, now); });
        std::vector<CachedNotesCompanion> rows = co_await std::move(converting);
        // Gone with its providers: nothing is written.
        if (!alive) {
            co_return;
        }
        QCoro::Task<void> writing = dao_.upsertAll(std::move(rows));
        co_await std::move(writing);
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("upsertNotes failed"), std::current_exception());
        }
    }
}

QCoro::Task<void> NoteLocalDataSource::reconcileNotes(QDateTime now, QString companyId,
                                                      bool complete, QList<Note> notes) {
    const LifetimeToken alive = lifetime_.token();
    try {
        // Example for an incomplete page: notes created on 5 May, 3 May and at an unknown time
        // give a floor of 3 May. Cached rows from 3 May on that are not in the page are dropped,
        // and older ones stay, since they may belong to later pages.
        QStringList keep;
        std::optional<QDateTime> floor;
        const QDateTime unknown = NoteModel::unknownCreatedAt();
        for (const Note& note : notes) {
            // The id is kept even if the note has no source object. Such a note is not written,
            // but a row already cached for it survives the prune.
            if (!note.id.isEmpty()) {
                keep.append(note.id);
            }
            if (note.createdAt != unknown && (!floor || note.createdAt < *floor)) {
                floor = note.createdAt;
            }
        }
        // A complete list vouches for every row of the company.
        if (complete) {
            floor.reset();
        }
        // The rows are built here on the calling thread, unlike in upsertNotes(). dao_ is used
        // before the first co_await, so no test of `alive` is needed ahead of it.
        QCoro::Task<int> reconciling = dao_.reconcileList(
            companyId, std::move(keep), noteCompanions(companyId, notes, now), floor);
        co_await std::move(reconciling);
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("reconcileNotes failed"), std::current_exception());
        }
    }
}

QCoro::Task<void> NoteLocalDataSource::deleteById(QString companyId, QString noteId) {
    const LifetimeToken alive = lifetime_.token();
    try {
        QCoro::Task<void> deleting = dao_.deleteById(companyId, noteId);
        co_await std::move(deleting);
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("deleteById failed for ") + noteId,
                              std::current_exception());
        }
    }
}

QCoro::Task<void> NoteLocalDataSource::applySync(QDateTime now, QString companyId,
                                                 QStringList deletedIds, QList<Note> notes) {
    const LifetimeToken alive = lifetime_.token();
    try {
        // The lambda holds copies of its inputs, so the conversion can finish even if the source
        // is destroyed meanwhile; the test after it then stops before dao_ is touched.
        QCoro::Task<std::vector<CachedNotesCompanion>> converting =
            runInBackground<std::vector<CachedNotesCompanion>>(
                [companyId, notes, now] { return noteCompanions(companyId, notes, now); });
        std::vector<CachedNotesCompanion> rows = co_await std::move(converting);
        if (!alive) {
            co_return;
        }
        QCoro::Task<void> writing = dao_.applySync(companyId, deletedIds, std::move(rows));
        co_await std::move(writing);
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("upsertNotes failed"), std::current_exception());
        }
    }
}

QCoro::Task<std::optional<QString>> NoteLocalDataSource::getSince(QString companyId) {
    std::optional<QString> since;
    const LifetimeToken alive = lifetime_.token();
    try {
        QCoro::Task<std::optional<CachedNoteRow>> reading = dao_.newestRow(companyId);
        const std::optional<CachedNoteRow> newest = co_await std::move(reading);
        // Gone with its providers: its stored cursor is not read.
        if (!alive) {
            co_return std::nullopt;
        }
        // The stored cursor counts only while the company has a cached row. A cursor that outlived
        // its rows is ignored, so the caller is not told that an empty cache is up to date.
        if (newest) {
            const std::optional<QString> stored = cache_.prefs().getString(cursorKey(companyId));
            if (stored && !stored->isEmpty()) {
                since = stored;
            } else {
                since = CachedListSupport::updatedAtOf(newest->rawJson);
            }
        }
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("getSince failed"), std::current_exception());
        }
        since.reset();
    }
    co_return since;
}

QCoro::Task<void> NoteLocalDataSource::setSince(QString companyId, QString since) {
    const LifetimeToken alive = lifetime_.token();
    try {
        // prefs() is reached before the co_await, so the token matters only for the logging in the
        // catch.
        auto saving = cache_.prefs().saveString(cursorKey(companyId), since);
        co_await std::move(saving);
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("setSince failed"), std::current_exception());
        }
    }
}

QCoro::Task<void> NoteLocalDataSource::clearSince(QString companyId) {
    const LifetimeToken alive = lifetime_.token();
    try {
        auto removing = cache_.prefs().remove(cursorKey(companyId));
        co_await std::move(removing);
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("clearSince failed"), std::current_exception());
        }
    }
}

QCoro::Task<void> NoteLocalDataSource::clearAll() {
    // There is no try here: the deletion of the rows is handed over as a callback, and cache_ runs
    // it together with the wipe of the cursor keys.
    QCoro::Task<void> clearing = cache_.clearAll([this] { return dao_.deleteAll(); });
    co_await std::move(clearing);
}
