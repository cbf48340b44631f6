#pragma once

#include "core/types/result.h"
#include "features/notes/domain/entities/note.h"
#include "features/notes/domain/entities/note_page.h"
#include "features/notes/domain/entities/note_sync.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The one door to note data: the server, the company's cache and the check whisper. No
// call throws. Writes never touch the cache; the reload after them does.
class NoteRepository {
public:
    virtual ~NoteRepository() = default;

    virtual QCoro::Task<Result<NotePage>> getNotes(int page, std::optional<QString> search,
                                                   QStringList tagIds) = 0;
    // At most 30, newest created first.
    virtual QCoro::Task<QList<Note>> getCachedNotes(QString companyId) = 0;
    virtual QCoro::Task<Result<NoteCheckResult>> checkNotes(std::optional<QDateTime> since) = 0;
    virtual QCoro::Task<Result<NoteSyncResult>> syncNotes(QString since) = 0;
    // "client-note-check" on the user's private channel; Failure when it was not sent.
    virtual Result<bool> sendNoteCheck(const QString& since, const QString& userId) = 0;
    virtual QCoro::Task<std::optional<QString>> getCachedNoteSince(QString companyId) = 0;
    virtual QCoro::Task<void> persistNoteSince(QString companyId, QString since) = 0;
    virtual QCoro::Task<void> clearNoteSince(QString companyId) = 0;
    virtual QCoro::Task<void> cacheNotes(QString companyId, QList<Note> notes) = 0;
    virtual QCoro::Task<void> reconcileCachedNotes(QString companyId, bool complete,
                                                   QList<Note> notes) = 0;
    virtual QCoro::Task<void> deleteCachedNote(QString companyId, QString noteId) = 0;
    // A sync reply's deletions, one after the other, then its changed notes, in one write.
    virtual QCoro::Task<void> applySyncToCache(QString companyId, QStringList deletedIds,
                                               QList<Note> notes) = 0;

    virtual QCoro::Task<Result<Note>> createNote(QString context, QStringList tagIds,
                                                 QString title) = 0;
    virtual QCoro::Task<Result<Note>> updateNote(QString context, QString noteId,
                                                 QStringList tagIds, QString title) = 0;
    virtual QCoro::Task<Result<void>> deleteNote(QString noteId) = 0;
    // The server toggles the pin.
    virtual QCoro::Task<Result<Note>> pinNote(QString noteId) = 0;
    virtual QCoro::Task<Result<Note>> unlockNote(QString noteId, QString pin) = 0;
    virtual QCoro::Task<Result<Note>> removeNotePassword(QString currentPin, QString noteId) = 0;
    virtual QCoro::Task<Result<Note>> setNotePassword(std::optional<QString> currentPin,
                                                      QString noteId, QString newPin) = 0;
};
