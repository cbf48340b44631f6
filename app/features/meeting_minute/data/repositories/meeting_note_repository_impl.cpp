/*
 * Forwards reading and saving of the user's own note to the remote source, adding no caching,
 * checks or error handling.
 */
#include "features/meeting_minute/data/repositories/meeting_note_repository_impl.h"

#include "features/meeting_minute/data/datasources/meeting_note_remote_datasource.h"

MeetingNoteRepositoryImpl::MeetingNoteRepositoryImpl(
    std::shared_ptr<MeetingNoteRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<MeetingNote>> MeetingNoteRepositoryImpl::getMyNote(QString meetingMinuteId) {
    // A plain function, not a coroutine: the data source's own task goes straight to the caller,
    // and no extra copy of remote_ is held while it runs.
    return remote_->getMyNote(std::move(meetingMinuteId));
}

QCoro::Task<Result<MeetingNote>> MeetingNoteRepositoryImpl::saveMyNote(QString meetingMinuteId,
                                                                       QString keyNote,
                                                                       MeetingNoteStatus status) {
    return remote_->saveMyNote(std::move(meetingMinuteId), std::move(keyNote), status);
}
