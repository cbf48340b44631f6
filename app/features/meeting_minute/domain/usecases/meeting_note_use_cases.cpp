/*
 * Passes the key-note actions on to the repositories and hands back their tasks unchanged, so a
 * failure reaches the caller as the repository's Result.
 */
#include "features/meeting_minute/domain/usecases/meeting_note_use_cases.h"

#include "features/meeting_minute/domain/repositories/meeting_minute_repository.h"
#include "features/meeting_minute/domain/repositories/meeting_note_repository.h"

GetMyMeetingNoteUseCase::GetMyMeetingNoteUseCase(
    std::shared_ptr<MeetingNoteRepository> repository)
    : repository_(std::move(repository)) {
}

// Not a coroutine itself: the repository is called at once and its own task is returned.
QCoro::Task<Result<MeetingNote>> GetMyMeetingNoteUseCase::call(QString meetingMinuteId) const {
    return repository_->getMyNote(std::move(meetingMinuteId));
}

SaveMyMeetingNoteUseCase::SaveMyMeetingNoteUseCase(
    std::shared_ptr<MeetingNoteRepository> repository)
    : repository_(std::move(repository)) {
}

// The text goes on as given, with no trimming or check for an empty note.
QCoro::Task<Result<MeetingNote>> SaveMyMeetingNoteUseCase::call(QString meetingMinuteId,
                                                                QString keyNote,
                                                                MeetingNoteStatus status) const {
    return repository_->saveMyNote(std::move(meetingMinuteId), std::move(keyNote), status);
}

GetMemberKeyNoteUseCase::GetMemberKeyNoteUseCase(
    std::shared_ptr<MeetingMinuteRepository> repository)
    : repository_(std::move(repository)) {
}

// Uses the minute repository, unlike the two note actions above, which use the note repository.
QCoro::Task<Result<QString>> GetMemberKeyNoteUseCase::call(QString minuteId,
                                                           QString userId) const {
    return repository_->getMemberNote(std::move(minuteId), std::move(userId));
}
