/*
 * Forwards note operations to one of three places: the server, the local cache or the realtime
 * socket. Server calls hand back the Result they receive, while cache calls return plain values
 * and let exceptions reach the awaiting caller. Cache writes that store notes also pass the
 * current local time. Nothing here links the two sides: a server call does not update the cache,
 * so the caller has to make the matching cache call itself.
 */
#include "features/notes/data/repositories/note_repository_impl.h"

#include "core/logging/dev_log.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "features/notes/data/datasources/note_local_data_source.h"
#include "features/notes/data/datasources/note_remote_datasource.h"
#include "framework/async/time_source.h"

#include <QJsonObject>

#include <utility>

NoteRepositoryImpl::NoteRepositoryImpl(std::shared_ptr<NoteRemoteDatasource> remote,
                                       std::shared_ptr<NoteLocalDataSource> local,
                                       std::shared_ptr<ReverbService> socket, TimeSource& time)
    : remote_(std::move(remote)), local_(std::move(local)), socket_(std::move(socket)),
      time_(time) {
}

// Each call keeps its data source alive across the wait, should the repository be
// rebuilt meanwhile.

QCoro::Task<Result<NotePage>> NoteRepositoryImpl::getNotes(int page, std::optional<QString> search,
                                                           QStringList tagIds) {
    // This is the pattern of the coroutines below: copy the pointer, start the call, then await
    // it. No member is read after the co_await, because the repository may be gone by then; code
    // added after one must not touch members either.
    const auto remote = remote_;
    QCoro::Task<Result<NotePage>> call =
        remote->getNotes(page, std::move(search), std::move(tagIds));
    co_return co_await std::move(call);
}

QCoro::Task<QList<Note>> NoteRepositoryImpl::getCachedNotes(QString companyId) {
    const auto local = local_;
    // Reads the cache alone; an empty list does not lead to a server request here.
    QCoro::Task<QList<Note>> reading = local->getNotes(std::move(companyId));
    co_return co_await std::move(reading);
}

QCoro::Task<Result<NoteCheckResult>>
NoteRepositoryImpl::checkNotes(std::optional<QDateTime> since) {
    const auto remote = remote_;
    // Takes a date, whereas syncNotes takes its starting point as text and passes it on unchanged.
    QCoro::Task<Result<NoteCheckResult>> call = remote->checkNotes(std::move(since));
    co_return co_await std::move(call);
}

QCoro::Task<Result<NoteSyncResult>> NoteRepositoryImpl::syncNotes(QString since) {
    const auto remote = remote_;
    QCoro::Task<Result<NoteSyncResult>> call = remote->syncNotes(std::move(since));
    co_return co_await std::move(call);
}

// Runs to its end without suspending, which is why it can take its arguments by reference, unlike
// the coroutines here. Success means that sendClientEvent returned true; an answer to the check is
// not part of this result.
Result<bool> NoteRepositoryImpl::sendNoteCheck(const QString& since, const QString& userId) {
    // The channel name is built from the user id, so an empty one is turned away before the socket
    // is used.
    if (userId.isEmpty()) {
        devLogAs<NoteRepositoryImpl>(
            QStringLiteral("NoteRepository: note-check whisper skipped — no userId"));
        return Failure{QStringLiteral("Note check not sent — no user id")};
    }
    const QJsonObject data{{QStringLiteral("since"), since}};
    // The null test has to come first, since the socket is optional. A missing socket and a
    // refused send give the caller the same failure.
    if (!socket_ || !socket_->sendClientEvent(SocketChannels::privateUser(userId), data,
                                              QStringLiteral("client-note-check"))) {
        devLogAs<NoteRepositoryImpl>(
            QStringLiteral("NoteRepository: note-check whisper not sent — socket unavailable"));
        return Failure{QStringLiteral("Note check not sent — socket unavailable")};
    }
    devLogAs<NoteRepositoryImpl>(QStringLiteral("NoteRepository: note-check whisper sent since=") +
                                 since);
    return Success<bool>{true};
}

QCoro::Task<std::optional<QString>> NoteRepositoryImpl::getCachedNoteSince(QString companyId) {
    const auto local = local_;
    // Nothing when no cursor is stored is passed on as it is, so the caller decides how to start
    // without one.
    QCoro::Task<std::optional<QString>> reading = local->getSince(std::move(companyId));
    co_return co_await std::move(reading);
}

QCoro::Task<void> NoteRepositoryImpl::persistNoteSince(QString companyId, QString since) {
    const auto local = local_;
    // The cursor is stored by a call of its own, apart from the notes. Saving it before the notes
    // it covers are written could make a later sync skip them if that write fails.
    QCoro::Task<void> writing = local->setSince(std::move(companyId), std::move(since));
    co_await std::move(writing);
}

QCoro::Task<void> NoteRepositoryImpl::clearNoteSince(QString companyId) {
    const auto local = local_;
    QCoro::Task<void> clearing = local->clearSince(std::move(companyId));
    co_await std::move(clearing);
}

QCoro::Task<void> NoteRepositoryImpl::cacheNotes(QString companyId, QList<Note> notes) {
    const auto local = local_;
    QCoro::Task<void> writing =
        local->upsertNotes(time_.now().toLocalTime(), std::move(companyId), std::move(notes));
    co_await std::move(writing);
}

QCoro::Task<void> NoteRepositoryImpl::reconcileCachedNotes(QString companyId, bool complete,
                                                           QList<Note> notes) {
    const auto local = local_;
    // The complete flag goes down unchanged; which cached rows are dropped is not decided here.
    QCoro::Task<void> writing = local->reconcileNotes(
        time_.now().toLocalTime(), std::move(companyId), complete, std::move(notes));
    co_await std::move(writing);
}

QCoro::Task<void> NoteRepositoryImpl::deleteCachedNote(QString companyId, QString noteId) {
    const auto local = local_;
    QCoro::Task<void> deleting = local->deleteById(std::move(companyId), std::move(noteId));
    co_await std::move(deleting);
}

QCoro::Task<void> NoteRepositoryImpl::applySyncToCache(QString companyId, QStringList deletedIds,
                                                       QList<Note> notes) {
    const auto local = local_;
    // Deletions and changes go down together with one stamp. CachedNotesDao::applySync writes such
    // a pair in one transaction, which separate calls to deleteCachedNote and cacheNotes would not
    // do.
    QCoro::Task<void> writing = local->applySync(time_.now().toLocalTime(), std::move(companyId),
                                                 std::move(deletedIds), std::move(notes));
    co_await std::move(writing);
}

QCoro::Task<Result<Note>> NoteRepositoryImpl::createNote(QString context, QStringList tagIds,
                                                         QString title) {
    const auto remote = remote_;
    // The note comes back in the Result and is not cached here.
    QCoro::Task<Result<Note>> call =
        remote->createNote(std::move(context), std::move(tagIds), std::move(title));
    co_return co_await std::move(call);
}

QCoro::Task<Result<Note>> NoteRepositoryImpl::updateNote(QString context, QString noteId,
                                                         QStringList tagIds, QString title) {
    const auto remote = remote_;
    // The text comes before the id, the reverse of what the name suggests. Context, id and title
    // are all QString, so a swapped pair compiles without complaint.
    QCoro::Task<Result<Note>> call = remote->updateNote(std::move(context), std::move(noteId),
                                                        std::move(tagIds), std::move(title));
    co_return co_await std::move(call);
}

QCoro::Task<Result<void>> NoteRepositoryImpl::deleteNote(QString noteId) {
    const auto remote = remote_;
    // Deletes on the server; the cached row stays until deleteCachedNote or another cache write
    // removes it.
    QCoro::Task<Result<void>> call = remote->deleteNote(std::move(noteId));
    co_return co_await std::move(call);
}

QCoro::Task<Result<Note>> NoteRepositoryImpl::pinNote(QString noteId) {
    const auto remote = remote_;
    QCoro::Task<Result<Note>> call = remote->pinNote(std::move(noteId));
    co_return co_await std::move(call);
}

QCoro::Task<Result<Note>> NoteRepositoryImpl::unlockNote(QString noteId, QString pin) {
    const auto remote = remote_;
    // The id comes first here, while removeNotePassword takes the PIN first. Both are QString, so
    // the compiler does not catch a mix-up.
    QCoro::Task<Result<Note>> call = remote->unlockNote(std::move(noteId), std::move(pin));
    co_return co_await std::move(call);
}

QCoro::Task<Result<Note>> NoteRepositoryImpl::removeNotePassword(QString currentPin,
                                                                 QString noteId) {
    const auto remote = remote_;
    QCoro::Task<Result<Note>> call =
        remote->removeNotePassword(std::move(currentPin), std::move(noteId));
    co_return co_await std::move(call);
}

QCoro::Task<Result<Note>> NoteRepositoryImpl::setNotePassword(std::optional<QString> currentPin,
                                                              QString noteId, QString newPin) {
    const auto remote = remote_;
    // currentPin is optional and an absent one is passed on as absent, not as an empty string. The
    // id stands between the two PINs.
    QCoro::Task<Result<Note>> call =
        remote->setNotePassword(std::move(currentPin), std::move(noteId), std::move(newPin));
    co_return co_await std::move(call);
}
