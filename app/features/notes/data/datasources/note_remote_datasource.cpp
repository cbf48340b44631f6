/*
 * Sends the note requests and turns their replies into notes, pages and sync results. Each method
 * builds its path and its parameters or body first, then gives remoteCall() a lambda that sends
 * the request, a test for accepted status codes, a failure text and a reader for the reply. The
 * readers report a malformed reply by throwing JsonShapeError. The sending lambdas copy their
 * inputs but capture `this`, so the datasource must live until they have run.
 */
#include "features/notes/data/datasources/note_remote_datasource.h"

#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/json_fields.h"
#include "features/notes/data/models/note_model.h"
#include "features/notes/data/models/note_sync_response_model.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonArray>
#include <QJsonObject>

#include <utility>

namespace {

// A call is named so that a caught error reads "Error syncing notes: …".
constexpr RemoteCallLog kNoteCall{.log = devLoggerOf<NoteRemoteDatasource>()};

const QString kNotesPath = QStringLiteral("/notes");

// A deletion may be answered with 204, which has no body, so this test is only for a call whose
// reader ignores the reply.
bool noteStatusOkOrNoContent(int status) {
    return status == 200 || status == 204;
}

// The first step of the readers that need a body: with a non-object reply they would otherwise
// look up keys in an empty object and see missing fields instead of the real cause.
QJsonObject noteReplyObject(const HttpResponse& response) {
    if (!response.data.isObject()) {
        throw JsonShapeError("the note reply is not an object");
    }
    return response.data.toObject();
}

// The note under the reply's "data".
Note noteOfReply(const HttpResponse& response) {
    // Two checks, two messages: the first throws for a reply that is no object, the second for an
    // object whose "data" is missing, null or of another type.
    const QJsonValue data = noteReplyObject(response).value(QStringLiteral("data"));
    if (!data.isObject()) {
        throw JsonShapeError("the note reply has no data object");
    }
    return NoteModel::fromJson(data.toObject());
}

QJsonObject noteBody(const QString& context, const QStringList& tagIds, const QString& title) {
    // The three keys are sent every time. An empty title becomes a JSON null, not "" and not a
    // missing key, and an empty tag list becomes []. So an update with an empty list still sends
    // "tag_ids".
    return QJsonObject{
        {QStringLiteral("title"), title.isEmpty() ? QJsonValue() : QJsonValue(title)},
        {QStringLiteral("context"), context},
        {QStringLiteral("tag_ids"), QJsonArray::fromStringList(tagIds)},
    };
}

// Reads the note and logs `line` + its id.
RemoteRead<Note> noteRead(const char* line) {
    // Only the pointer `line` is captured, so the text must outlive the call; the callers pass
    // string literals.
    return [line](const HttpResponse& response) {
        Note note = noteOfReply(response);
        devLogAs<NoteRemoteDatasource>(QLatin1String(line) + note.id);
        return note;
    };
}

} // namespace

QCoro::Task<Result<NotePage>>
NoteRemoteDatasource::getNotes(int page, std::optional<QString> search, QStringList tagIds) {
    // An absent and an empty search are treated alike: neither sends "search". In the same way
    // "tags[]" is sent only with at least one tag, and its value is the whole list. Page 2 without
    // filters sends just "page" and "per_page".
    QVariantMap params{{QStringLiteral("page"), page}, {QStringLiteral("per_page"), perPage}};
    if (search && !search->isEmpty()) {
        params.insert(QStringLiteral("search"), *search);
    }
    if (!tagIds.isEmpty()) {
        params.insert(QStringLiteral("tags[]"), tagIds);
    }
    QCoro::Task<Result<NotePage>> call = remoteCall<NotePage>(
        kNoteCall, QStringLiteral("getNotes"), [this, params] { return get(kNotesPath, params); },
        statusOk, "Failed to fetch notes",
        [page](const HttpResponse& response) {
            const QJsonObject body = noteReplyObject(response);
            const QJsonValue data = body.value(QStringLiteral("data"));
            // A missing list is an error, while an empty one is a valid page with no notes.
            if (!data.isArray()) {
                throw JsonShapeError("the note list reply has no data list");
            }
            NotePage result;
            const QJsonArray rows = data.toArray();
            result.data.reserve(rows.size());
            for (const QJsonValue& row : rows) {
                if (!row.isObject()) {
                    // Throwing here gives up the rows already read, so the caller cannot take a
                    // shortened page for the full one.
                    throw JsonShapeError("a note in the list is not an object");
                }
                result.data.append(NoteModel::fromJson(row.toObject()));
            }
            // Comes after the loop because it needs the count of rows read, besides the page and
            // page size that were asked for.
            result.meta = PageMeta::from(body, perPage, page, result.data.size());
            devLogAs<NoteRemoteDatasource>(QStringLiteral("Notes fetched: %1 (page %2/%3)")
                                               .arg(result.data.size())
                                               .arg(result.meta.currentPage)
                                               .arg(result.meta.lastPage));
            return result;
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<NoteSyncResult>> NoteRemoteDatasource::syncNotes(QString since) {
    // The cursor goes out as the text it came in; parsing and formatting it again could change its
    // precision or zone. checkNotes() differs, as it starts from a QDateTime.
    const QVariantMap params{{QStringLiteral("since"), since}};
    QCoro::Task<Result<NoteSyncResult>> call = remoteCall<NoteSyncResult>(
        kNoteCall, QStringLiteral("syncing notes"),
        [this, params] { return get(kNotesPath + QStringLiteral("/sync"), params); }, statusOk,
        "Failed to sync notes",
        [](const HttpResponse& response) {
            return NoteSyncResponseModel::fromJson(noteReplyObject(response));
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<NoteCheckResult>>
NoteRemoteDatasource::checkNotes(std::optional<QDateTime> since) {
    // Stays empty without a time, so the request then carries no parameter at all.
    QVariantMap params;
    if (since) {
        params.insert(QStringLiteral("since"), UtilDateTimeParser::formatForApiUtc(*since));
    }
    QCoro::Task<Result<NoteCheckResult>> call = remoteCall<NoteCheckResult>(
        kNoteCall, QStringLiteral("checking notes"),
        [this, params] { return get(kNotesPath + QStringLiteral("/check"), params); }, statusOk,
        "Failed to check notes",
        [](const HttpResponse& response) {
            return NoteCheckResponseModel::fromJson(noteReplyObject(response));
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<Note>> NoteRemoteDatasource::createNote(QString context, QStringList tagIds,
                                                           QString title) {
    // A new note may be answered with 200 or 201, hence statusOkOrCreated below; updateNote()
    // accepts statusOk only.
    const QJsonObject body = noteBody(context, tagIds, title);
    QCoro::Task<Result<Note>> call = remoteCall<Note>(
        kNoteCall, QStringLiteral("createNote"), [this, body] { return post(kNotesPath, body); },
        statusOkOrCreated, "Failed to create note", noteRead("Note created: "));
    co_return co_await std::move(call);
}

QCoro::Task<Result<Note>> NoteRemoteDatasource::updateNote(QString context, QString noteId,
                                                           QStringList tagIds, QString title) {
    const QJsonObject body = noteBody(context, tagIds, title);
    const QString path = ApiConstants::updateNote(noteId);
    // The update is a POST to the note's own path, with the same body as a creation: title,
    // context and tags are sent together, so a caller changing one has to pass the other two as
    // well.
    QCoro::Task<Result<Note>> call = remoteCall<Note>(
        kNoteCall, QStringLiteral("updateNote"), [this, path, body] { return post(path, body); },
        statusOk, "Failed to update note", noteRead("Note updated: "));
    co_return co_await std::move(call);
}

QCoro::Task<Result<void>> NoteRemoteDatasource::deleteNote(QString noteId) {
    // The same path as for an update; only the HTTP method tells the two apart.
    const QString path = ApiConstants::updateNote(noteId);
    QCoro::Task<Result<void>> call = remoteCall<void>(
        kNoteCall, QStringLiteral("deleteNote"), [this, path] { return deleteRequest(path); },
        noteStatusOkOrNoContent, "Failed to delete note",
        [noteId](const HttpResponse&) {
            devLogAs<NoteRemoteDatasource>(QStringLiteral("Note deleted: ") + noteId);
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<Note>> NoteRemoteDatasource::pinNote(QString noteId) {
    const QString path = ApiConstants::pinNote(noteId);
    // The request has no body and does not say which state is wanted, so sending it twice undoes
    // the first toggle. The resulting state is read from isPinned in the returned note.
    QCoro::Task<Result<Note>> call = remoteCall<Note>(
        kNoteCall, QStringLiteral("pinNote"), [this, path] { return post(path); }, statusOk,
        "Failed to toggle pin",
        [](const HttpResponse& response) {
            Note note = noteOfReply(response);
            devLogAs<NoteRemoteDatasource>(
                QStringLiteral("Note pin toggled: ") + note.id + QStringLiteral(" isPinned=") +
                (note.isPinned ? QStringLiteral("true") : QStringLiteral("false")));
            return note;
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<Note>> NoteRemoteDatasource::unlockNote(QString noteId, QString pin) {
    // Here the id comes before the PIN, but in removeNotePassword() and setNotePassword() the
    // current PIN comes first. Both are QString, so swapped arguments would compile and put the
    // PIN into the path.
    const QString path = ApiConstants::unlockNote(noteId);
    const QJsonObject body{{QStringLiteral("password"), pin}};
    QCoro::Task<Result<Note>> call = remoteCall<Note>(
        kNoteCall, QStringLiteral("unlockNote"), [this, path, body] { return post(path, body); },
        statusOk, "Failed to unlock note", noteRead("Note unlocked: "));
    co_return co_await std::move(call);
}

QCoro::Task<Result<Note>> NoteRemoteDatasource::removeNotePassword(QString currentPin,
                                                                   QString noteId) {
    const QString path = ApiConstants::removeNotePassword(noteId);
    // The PIN goes under "current_password" here and under "password" in unlockNote(); the keys
    // are not interchangeable.
    const QJsonObject body{{QStringLiteral("current_password"), currentPin}};
    QCoro::Task<Result<Note>> call = remoteCall<Note>(
        kNoteCall, QStringLiteral("removeNotePassword"),
        [this, path, body] { return post(path, body); }, statusOk, "Failed to remove password",
        noteRead("Note password removed: "));
    co_return co_await std::move(call);
}

QCoro::Task<Result<Note>> NoteRemoteDatasource::setNotePassword(std::optional<QString> currentPin,
                                                                QString noteId, QString newPin) {
    const QString path = ApiConstants::notePassword(noteId);
    QJsonObject body{{QStringLiteral("password"), newPin}};
    // A first password sends only "password"; a change sends the current one too. The test is for
    // presence, so an empty but present PIN is still sent.
    if (currentPin) {
        body.insert(QStringLiteral("current_password"), *currentPin);
    }
    QCoro::Task<Result<Note>> call = remoteCall<Note>(
        kNoteCall, QStringLiteral("setNotePassword"),
        [this, path, body] { return post(path, body); }, statusOkOrCreated,
        "Failed to set password", noteRead("Note password set: "));
    co_return co_await std::move(call);
}
