#pragma once

#include "core/types/result.h"
#include "features/meeting_minute/domain/entities/meeting_note.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class MeetingMinuteRepository;
class MeetingNoteRepository;

// The signed-in user's note of a minute.
class GetMyMeetingNoteUseCase {
public:
    explicit GetMyMeetingNoteUseCase(std::shared_ptr<MeetingNoteRepository> repository);
    virtual ~GetMyMeetingNoteUseCase() = default;

    virtual QCoro::Task<Result<MeetingNote>> call(QString meetingMinuteId) const;

private:
    std::shared_ptr<MeetingNoteRepository> repository_;
};

// Stores the signed-in user's note of a minute as a draft or submitted.
class SaveMyMeetingNoteUseCase {
public:
    explicit SaveMyMeetingNoteUseCase(std::shared_ptr<MeetingNoteRepository> repository);
    virtual ~SaveMyMeetingNoteUseCase() = default;

    virtual QCoro::Task<Result<MeetingNote>> call(QString meetingMinuteId, QString keyNote,
                                                  MeetingNoteStatus status) const;

private:
    std::shared_ptr<MeetingNoteRepository> repository_;
};

// The whole note of one member (a list or detail reply may carry only its beginning).
class GetMemberKeyNoteUseCase {
public:
    explicit GetMemberKeyNoteUseCase(std::shared_ptr<MeetingMinuteRepository> repository);
    virtual ~GetMemberKeyNoteUseCase() = default;

    virtual QCoro::Task<Result<QString>> call(QString minuteId, QString userId) const;

private:
    std::shared_ptr<MeetingMinuteRepository> repository_;
};
