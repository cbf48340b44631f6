/*
 * Declares a thin repository for the user's own meeting note, whose only state is a shared remote
 * data source.
 */
#pragma once

#include "features/meeting_minute/domain/repositories/meeting_note_repository.h"

#include <memory>

class MeetingNoteRemoteDatasource;

class MeetingNoteRepositoryImpl : public MeetingNoteRepository {
public:
    /* `remote` must not be null, as both methods dereference it without a test. */
    explicit MeetingNoteRepositoryImpl(std::shared_ptr<MeetingNoteRemoteDatasource> remote);

    QCoro::Task<Result<MeetingNote>> getMyNote(QString meetingMinuteId) override;
    QCoro::Task<Result<MeetingNote>> saveMyNote(QString meetingMinuteId, QString keyNote,
                                                MeetingNoteStatus status) override;

private:
    std::shared_ptr<MeetingNoteRemoteDatasource> remote_;
};
