#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/meeting_minute/domain/entities/meeting_note.h"

#include <QCoroTask>
#include <QString>

// "/meeting-minutes/{id}/my-note": the signed-in user's own key note. Never throws; every call
// writes one line under "MeetingNoteRemoteDatasource".
class MeetingNoteRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "MeetingNoteRemoteDatasource";

    explicit MeetingNoteRemoteDatasource(BaseAPIService& service);

    // 200 with an object: its note; 200 with anything else, or a 404 (no note yet): an empty
    // note; another status: "Failed to load key note".
    QCoro::Task<Result<MeetingNote>> getMyNote(QString meetingMinuteId);
    // 200 or 201: the reply's note, or the sent one when the reply is no object; another
    // status: "Failed to save key note".
    QCoro::Task<Result<MeetingNote>> saveMyNote(QString meetingMinuteId, QString keyNote,
                                                MeetingNoteStatus status);
};
