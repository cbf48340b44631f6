/*
 * Declares the repository that puts the note server, the per-company cache and the realtime socket
 * behind one interface. Most operations are coroutines that return a task to await; the socket
 * check answers at once. Cache operations take the company id, while server operations do not.
 */
#pragma once

#include "features/notes/domain/repositories/note_repository.h"

#include <memory>

// Forward declarations are enough, since std::shared_ptr and a reference can be declared with
// incomplete types. The source file includes the full definitions.
class NoteLocalDataSource;
class NoteRemoteDatasource;
class ReverbService;
class TimeSource;

// The REST client, the company cache and the realtime socket behind NoteRepository. Holds
// no state of its own.
class NoteRepositoryImpl final : public NoteRepository {
public:
    static constexpr char logName[] = "NoteRepository";

    // `socket` may be null (no whisper is sent); `time` stamps the cache writes.
    NoteRepositoryImpl(std::shared_ptr<NoteRemoteDatasource> remote,
                       std::shared_ptr<NoteLocalDataSource> local,
                       std::shared_ptr<ReverbService> socket, TimeSource& time);

    // Coroutine arguments are taken by value: a reference could dangle once the call is suspended.
    QCoro::Task<Result<NotePage>> getNotes(int page, std::optional<QString> search,
                                           QStringList tagIds) override;
    QCoro::Task<QList<Note>> getCachedNotes(QString companyId) override;
    QCoro::Task<Result<NoteCheckResult>> checkNotes(std::optional<QDateTime> since) override;
    QCoro::Task<Result<NoteSyncResult>> syncNotes(QString since) override;
    // The cursor comes first and the user id second; both are strings, so keep the order in mind.
    Result<bool> sendNoteCheck(const QString& since, const QString& userId) override;
    // The cursor is kept per company, as text, and is read, stored and cleared separately from the
    // notes.
    QCoro::Task<std::optional<QString>> getCachedNoteSince(QString companyId) override;
    QCoro::Task<void> persistNoteSince(QString companyId, QString since) override;
    QCoro::Task<void> clearNoteSince(QString companyId) override;
    QCoro::Task<void> cacheNotes(QString companyId, QList<Note> notes) override;
    QCoro::Task<void> reconcileCachedNotes(QString companyId, bool complete,
                                           QList<Note> notes) override;
    QCoro::Task<void> deleteCachedNote(QString companyId, QString noteId) override;
    QCoro::Task<void> applySyncToCache(QString companyId, QStringList deletedIds,
                                       QList<Note> notes) override;
    QCoro::Task<Result<Note>> createNote(QString context, QStringList tagIds,
                                         QString title) override;
    QCoro::Task<Result<Note>> updateNote(QString context, QString noteId, QStringList tagIds,
                                         QString title) override;
    QCoro::Task<Result<void>> deleteNote(QString noteId) override;
    QCoro::Task<Result<Note>> pinNote(QString noteId) override;
    QCoro::Task<Result<Note>> unlockNote(QString noteId, QString pin) override;
    QCoro::Task<Result<Note>> removeNotePassword(QString currentPin, QString noteId) override;
    QCoro::Task<Result<Note>> setNotePassword(std::optional<QString> currentPin, QString noteId,
                                              QString newPin) override;

private:
    // Shared ownership lets a running call hold its own copy and finish after this object is
    // destroyed.
    std::shared_ptr<NoteRemoteDatasource> remote_;
    std::shared_ptr<NoteLocalDataSource> local_;
    std::shared_ptr<ReverbService> socket_;
    // Not owned: the clock must outlive the repository. It is read when a cache write starts.
    TimeSource& time_;
};
