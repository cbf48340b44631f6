#include "features/meeting_minute/data/datasources/meeting_note_remote_datasource.h"

#include "base_repositories/api/http_request_error.h"
#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "features/meeting_minute/data/models/meeting_note_model.h"

#include <QJsonObject>

namespace {

void logMeetingNoteRemote(const QString& line) {
    devLog(line, QString::fromLatin1(MeetingNoteRemoteDatasource::logName));
}

} // namespace

MeetingNoteRemoteDatasource::MeetingNoteRemoteDatasource(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

QCoro::Task<Result<MeetingNote>> MeetingNoteRemoteDatasource::getMyNote(QString meetingMinuteId) {
    try {
        QCoro::Task<HttpResponse> request = get(ApiConstants::meetingMinuteMyNote(meetingMinuteId));
        const HttpResponse response = co_await request;
        if (response.statusCode == 404) {
            logMeetingNoteRemote(QStringLiteral("getMyNote: no note yet (404)"));
            co_return Success<MeetingNote>{MeetingNote{}};
        }
        if (response.statusCode != 200) {
            logMeetingNoteRemote(
                QStringLiteral("getMyNote: non-200 status %1").arg(response.statusCode));
            co_return Failure{QStringLiteral("Failed to load key note")};
        }
        if (!response.data.isObject()) {
            logMeetingNoteRemote(QStringLiteral("getMyNote: empty payload for ") + meetingMinuteId);
            co_return Success<MeetingNote>{MeetingNote{}};
        }
        const MeetingNote note = MeetingNoteModel::fromJson(response.data.toObject());
        logMeetingNoteRemote(QStringLiteral("getMyNote: loaded %1 chars").arg(note.keyNote.size()));
        co_return Success<MeetingNote>{note};
    } catch (const HttpRequestError& error) {
        if (error.response() && error.response()->statusCode == 404) {
            logMeetingNoteRemote(QStringLiteral("getMyNote: no note yet (404)"));
            co_return Success<MeetingNote>{MeetingNote{}};
        }
        const QString message = ExceptionHandler::handleException(std::current_exception());
        logMeetingNoteRemote(QStringLiteral("getMyNote: error — ") + message);
        co_return Failure{message, std::current_exception()};
    } catch (...) {
        const QString message = ExceptionHandler::handleException(std::current_exception());
        logMeetingNoteRemote(QStringLiteral("getMyNote: error — ") + message);
        co_return Failure{message, std::current_exception()};
    }
}

QCoro::Task<Result<MeetingNote>> MeetingNoteRemoteDatasource::saveMyNote(QString meetingMinuteId,
                                                                         QString keyNote,
                                                                         MeetingNoteStatus status) {
    const QString statusText = meeting_note_status::apiText(status);
    try {
        const QJsonObject body{{QStringLiteral("key_note"), keyNote},
                               {QStringLiteral("status"), statusText}};
        QCoro::Task<HttpResponse> request =
            post(ApiConstants::meetingMinuteMyNote(meetingMinuteId), body);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200 && response.statusCode != 201) {
            logMeetingNoteRemote(
                QStringLiteral("saveMyNote: non-2xx status %1").arg(response.statusCode));
            co_return Failure{QStringLiteral("Failed to save key note")};
        }
        logMeetingNoteRemote(QStringLiteral("saveMyNote: saved as ") + statusText);
        if (response.data.isObject()) {
            const MeetingNote saved = MeetingNoteModel::fromJson(response.data.toObject());
            co_return Success<MeetingNote>{saved};
        }
        co_return Success<MeetingNote>{MeetingNote{keyNote, status}};
    } catch (...) {
        const QString message = ExceptionHandler::handleException(std::current_exception());
        logMeetingNoteRemote(QStringLiteral("saveMyNote: error — ") + message);
        co_return Failure{message, std::current_exception()};
    }
}
