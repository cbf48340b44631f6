#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/notes/domain/entities/note.h"
#include "features/notes/domain/entities/note_page.h"
#include "features/notes/domain/entities/note_sync.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The "/notes" endpoints. Every call completes with a Result and never throws; no log line
// carries a PIN or a body.
class NoteRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "NoteRemoteDatasource";
    static constexpr int perPage = 30;

    using BaseAPIRepo::BaseAPIRepo;

    // A page with one row that does not read is a Failure, never a partial page.
    QCoro::Task<Result<NotePage>> getNotes(int page, std::optional<QString> search,
                                           QStringList tagIds);
    // "since" as stored, unchanged.
    QCoro::Task<Result<NoteSyncResult>> syncNotes(QString since);
    // "since" in UTC with a trailing "Z"; none sends no parameter.
    QCoro::Task<Result<NoteCheckResult>> checkNotes(std::optional<QDateTime> since);
    QCoro::Task<Result<Note>> createNote(QString context, QStringList tagIds, QString title);
    QCoro::Task<Result<Note>> updateNote(QString context, QString noteId, QStringList tagIds,
                                         QString title);
    QCoro::Task<Result<void>> deleteNote(QString noteId);
    // The server toggles the pin.
    QCoro::Task<Result<Note>> pinNote(QString noteId);
    // The note with its readable body.
    QCoro::Task<Result<Note>> unlockNote(QString noteId, QString pin);
    QCoro::Task<Result<Note>> removeNotePassword(QString currentPin, QString noteId);
    QCoro::Task<Result<Note>> setNotePassword(std::optional<QString> currentPin, QString noteId,
                                              QString newPin);
};
