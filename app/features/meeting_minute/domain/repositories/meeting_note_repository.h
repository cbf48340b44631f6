#pragma once

#include "core/types/result.h"
#include "features/meeting_minute/domain/entities/meeting_note.h"

#include <QCoroTask>
#include <QString>

// The signed-in user's own key note of a minute; never throws.
class MeetingNoteRepository {
public:
    virtual ~MeetingNoteRepository() = default;

    // A user without a note yet gets an empty note, not a failure.
    virtual QCoro::Task<Result<MeetingNote>> getMyNote(QString meetingMinuteId) = 0;
    virtual QCoro::Task<Result<MeetingNote>> saveMyNote(QString meetingMinuteId, QString keyNote,
                                                        MeetingNoteStatus status) = 0;
};
