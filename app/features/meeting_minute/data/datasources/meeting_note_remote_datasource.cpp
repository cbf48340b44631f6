/*
 * Loads and stores one note per meeting minute over HTTP and turns each outcome into a Result.
 * Reading handles its response by hand, because a 404 there counts as an empty note and not as a
 * failure. Saving instead hands a send step and a read step to remoteCall, which applies the
 * status test and the failure text. Both parse an object reply through MeetingNoteModel and share
 * one set of log wordings.
 */
#include "features/meeting_minute/data/datasources/meeting_note_remote_datasource.h"

#include "base_repositories/api/http_request_error.h"
#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "features/meeting_minute/data/models/meeting_note_model.h"

#include <QJsonObject>

namespace {

// A call is named by its operation.
constexpr RemoteCallLog kNoteCall{.log = devLoggerOf<MeetingNoteRemoteDatasource>(),
                                  .refused = "{call}: non-2xx status {status}",
                                  .caught = "{call}: error — {message}"};
constexpr DevLogger kNoteLog = kNoteCall.log;

} // namespace

MeetingNoteRemoteDatasource::MeetingNoteRemoteDatasource(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

QCoro::Task<Result<MeetingNote>> MeetingNoteRemoteDatasource::getMyNote(QString meetingMinuteId) {
    try {
        QCoro::Task<HttpResponse> request = get(ApiConstants::meetingMinuteMyNote(meetingMinuteId));
        const HttpResponse response = co_await request;
        // A 404 can show up as an ordinary response here or as a thrown HttpRequestError below.
        // Both places must give the same empty note, or the result would depend on how the
        // transport reports the status.
        if (response.statusCode == 404) {
            kNoteLog(QStringLiteral("getMyNote: no note yet (404)"));
            co_return Success<MeetingNote>{MeetingNote{}};
        }
        if (response.statusCode != 200) {
            // Passes its own log wording, since this call accepts only 200: a 201 is refused here,
            // and the shared "non-2xx" text would be untrue for it.
            co_return refusedFailure(kNoteCall, QStringLiteral("getMyNote"), response.statusCode,
                                     QStringLiteral("Failed to load key note"),
                                     "{call}: non-200 status {status}");
        }
        // Reached only with status 200, so a null or array body succeeds as an empty note, while a
        // 204 has already failed above.
        if (!response.data.isObject()) {
            kNoteLog(QStringLiteral("getMyNote: empty payload for ") + meetingMinuteId);
            co_return Success<MeetingNote>{MeetingNote{}};
        }
        const MeetingNote note = MeetingNoteModel::fromJson(response.data.toObject());
        kNoteLog(QStringLiteral("getMyNote: loaded %1 chars").arg(note.keyNote.size()));
        co_return Success<MeetingNote>{note};
    } catch (const HttpRequestError& error) {
        // The error may carry no response at all, so that is tested before the status is read;
        // such an error falls through to the general failure.
        if (error.response() && error.response()->statusCode == 404) {
            kNoteLog(QStringLiteral("getMyNote: no note yet (404)"));
            co_return Success<MeetingNote>{MeetingNote{}};
        }
        co_return caughtFailure(kNoteCall, QStringLiteral("getMyNote"));
    } catch (...) {
        co_return caughtFailure(kNoteCall, QStringLiteral("getMyNote"));
    }
}

QCoro::Task<Result<MeetingNote>> MeetingNoteRemoteDatasource::saveMyNote(QString meetingMinuteId,
                                                                         QString keyNote,
                                                                         MeetingNoteStatus status) {
    const QString statusText = meeting_note_status::apiText(status);
    // The lambda holds its own copies of the id and texts and builds the request only when it is
    // run.
    RemoteSend send = [this, meetingMinuteId, keyNote, statusText] {
        const QJsonObject body{{QStringLiteral("key_note"), keyNote},
                               {QStringLiteral("status"), statusText}};
        return post(ApiConstants::meetingMinuteMyNote(meetingMinuteId), body);
    };
    // Keeps the sent text and status, so that a reply without an object can still be answered with
    // the note as it was sent.
    RemoteRead<MeetingNote> read = [keyNote, status,
                                    statusText](const HttpResponse& response) -> MeetingNote {
        kNoteLog(QStringLiteral("saveMyNote: saved as ") + statusText);
        if (response.data.isObject()) {
            return MeetingNoteModel::fromJson(response.data.toObject());
        }
        return MeetingNote{keyNote, status};
    };
    QCoro::Task<Result<MeetingNote>> call =
        remoteCall<MeetingNote>(kNoteCall, QStringLiteral("saveMyNote"), std::move(send),
                                statusOkOrCreated, "Failed to save key note", std::move(read));
    Result<MeetingNote> result = co_await call;
    co_return result;
}
