/*
 * Talks to the meeting-minute endpoints and turns replies into a Result, so that refused statuses,
 * wrong shapes and thrown errors come back as failures. getMinutes asks for the raw bytes and has
 * them parsed, filtered and sorted in the background through decodePageRows, readMinuteRows and
 * sortNewestFirst. The check, the saves, the summary request and the member note build a send step
 * and a read step and leave the rest to remoteCall. getById and getTemplates await their requests
 * directly, one to recognise a 404, the other to follow pages.
 */
#include "features/meeting_minute/data/datasources/meeting_minute_remote_datasource.h"

#include "base_repositories/api/http_client.h"
#include "base_repositories/api/http_request_error.h"
#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/api_envelope.h"
#include "core/types/json_fields.h"
#include "features/meeting_minute/data/models/meeting_minute_check_response_model.h"
#include "features/meeting_minute/data/models/meeting_minute_model.h"
#include "features/meeting_minute/data/models/meeting_minute_template_model.h"
#include "features/meeting_minute/domain/entities/meeting_minute_not_found_exception.h"
#include "utils/background/background_slices.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <utility>

namespace {

// Status to log for a page of the wrong shape, which is found only after statusOk has accepted the
// reply.
constexpr int kMinuteStatusOk = 200;
// A slice of fewer rows costs more to hand over than it saves.
constexpr qsizetype kMinuteRowsPerSlice = 8;

const QString kMinutesPath = QStringLiteral("/meeting-minutes");

// A call is named by its operation.
constexpr RemoteCallLog kMinuteCall{.log = devLoggerOf<MeetingMinuteRemoteDatasource>(),
                                    .refused = "{call}: status {status}",
                                    .caught = "{call}: error {message}"};
constexpr char kMinuteShapeLine[] = "{call}: unexpected payload shape";
constexpr DevLogger kMinuteLog = kMinuteCall.log;

// 5 March 2024 becomes "2024-03-05"; toString with a format does not follow the system's language.
QString minuteDateParam(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

MeetingMinuteRemoteDatasource::MeetingMinuteRemoteDatasource(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

// Builds just the filters, leaving out the key of one that is not set; getMinutes adds page and
// per_page afterwards.
QVariantMap MeetingMinuteRemoteDatasource::queryParams(const MeetingMinuteQuery& query) {
    QVariantMap params;
    // Calendar days as they are, without a zone conversion.
    if (query.startDate) {
        params.insert(QStringLiteral("start_date"), minuteDateParam(*query.startDate));
    }
    if (query.endDate) {
        params.insert(QStringLiteral("end_date"), minuteDateParam(*query.endDate));
    }
    if (query.search) {
        // " budget " is sent as "budget", while a search of spaces sends no key at all.
        const QString search = query.search->trimmed();
        if (!search.isEmpty()) {
            params.insert(QStringLiteral("search"), search);
        }
    }
    if (query.keywordId) {
        params.insert(QStringLiteral("keyword_ids[]"), QStringList{*query.keywordId});
    }
    if (!query.participantUserIds.isEmpty()) {
        params.insert(QStringLiteral("participant_user_ids[]"), query.participantUserIds);
    }
    return params;
}

MeetingMinuteRemoteDatasource::PageRows
MeetingMinuteRemoteDatasource::decodePageRows(const QByteArray& body, int page) {
    // Text that cannot be parsed gives a null document, so broken JSON, an empty body and a
    // top-level list all end in the shape error below.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) {
        throw MeetingMinutePageShapeError("the list reply is not an object");
    }
    const QJsonObject reply = document.object();
    // A missing key gives an undefined value, which fails the list test as any other type does.
    const QJsonValue data = reply.value(QStringLiteral("data"));
    if (!data.isArray()) {
        throw MeetingMinutePageShapeError("the list reply has no data list");
    }
    // Read here rather than by the HTTP client, so bounded here as the client bounds the pages
    // it reads.
    QJsonValue bounded = data;
    // Cuts bounded in place and reports what was removed; the rows and the page facts below are
    // taken from the cut list.
    const ApiEnvelope::Trimmed trimmed =
        ApiEnvelope::bound(bounded, minutesPerPage, HttpClient::maxListLabelChars);
    if (trimmed.any()) {
        kMinuteLog(
            QStringLiteral("getMinutes: %1 rows over the page of %2 dropped, %3 labels shortened")
                .arg(trimmed.rowsDropped)
                .arg(minutesPerPage)
                .arg(trimmed.labelsShortened));
    }
    const QJsonArray rows = bounded.toArray();
    // Deleted rows count in the page facts.
    return PageRows{rows, PageMeta::from(reply, minutesPerPage, page, rows.size())};
}

// Reads the half-open range from..to, so 8 and 16 cover rows 8 to 15. Uses nothing but its
// arguments, which lets getMinutes run it on slices off the UI thread. The result can be shorter
// than the range, as deleted rows and rows that are not objects are skipped rather than failing
// the page.
QList<MeetingMinute> MeetingMinuteRemoteDatasource::readMinuteRows(const QJsonArray& rows,
                                                                   qsizetype from, qsizetype to) {
    QList<MeetingMinute> minutes;
    minutes.reserve(to - from);
    for (qsizetype i = from; i < to; ++i) {
        const QJsonValue row = rows.at(i);
        if (!row.isObject()) {
            continue;
        }
        const QJsonObject object = row.toObject();
        if (!MeetingMinuteModel::isDeleted(object)) {
            minutes.append(MeetingMinuteModel::fromJson(object));
        }
    }
    return minutes;
}

void MeetingMinuteRemoteDatasource::sortNewestFirst(QList<MeetingMinute>& minutes) {
    // Equal times keep the server's order.
    std::stable_sort(
        minutes.begin(), minutes.end(),
        [](const MeetingMinute& a, const MeetingMinute& b) { return a.meetingAt > b.meetingAt; });
}

// Does in one pass, on the calling thread, what the background work in getMinutes does in slices.
// The two must give the same page, so a change to the steps belongs in both.
MeetingMinutePage MeetingMinuteRemoteDatasource::decodeMinutePage(const QByteArray& body,
                                                                  int page) {
    const PageRows decoded = decodePageRows(body, page);
    MeetingMinutePage result{readMinuteRows(decoded.rows, 0, decoded.rows.size()), decoded.meta};
    sortNewestFirst(result.minutes);
    return result;
}

QCoro::Task<Result<MeetingMinutePage>>
MeetingMinuteRemoteDatasource::getMinutes(int page, MeetingMinuteQuery query) {
    const QString operation = QStringLiteral("getMinutes");
    const QString failure = QStringLiteral("Failed to load meeting minutes");
    try {
        QVariantMap params = queryParams(query);
        params.insert(QStringLiteral("page"), page);
        params.insert(QStringLiteral("per_page"), minutesPerPage);
        HttpCallOptions options;
        // Keeps the body unparsed, so that the costly JSON parse can run in the background work
        // below.
        options.responseType = HttpResponseType::Bytes;
        QCoro::Task<HttpResponse> request = get(kMinutesPath, params, std::move(options));
        HttpResponse response = co_await request;
        if (!statusOk(response.statusCode)) {
            co_return refusedFailure(kMinuteCall, operation, response.statusCode, failure);
        }
        // One hand-off to the pool for the whole read, the rows read in slices from there: a
        // page can hold megabytes, and each further hop would cost the UI thread a wake-up.
        // The body goes along so that its buffer is released there too.
        std::function<MeetingMinutePage()> work = [body = std::move(response.body), page] {
            // Runs off the UI thread and holds just the body and the page number, not this, so it
            // does not depend on the datasource staying alive. A shape error thrown here comes out
            // at the co_await below.
            const PageRows decoded = decodePageRows(body, page);
            std::function<QList<MeetingMinute>(qsizetype, qsizetype)> read =
                [rows = decoded.rows](qsizetype from, qsizetype to) {
                    return readMinuteRows(rows, from, to);
                };
            MeetingMinutePage minutes{
                runSlicesHere(decoded.rows.size(), kMinuteRowsPerSlice, std::move(read)),
                decoded.meta};
            // Sorted after the slices are joined, since a slice knows nothing of the times in the
            // others.
            sortNewestFirst(minutes.minutes);
            return minutes;
        };
        QCoro::Task<MeetingMinutePage> decoding = runInBackground(std::move(work));
        MeetingMinutePage result;
        try {
            // Named first: GCC 12 mishandles a co_await whose value is passed to an assignment.
            MeetingMinutePage decoded = co_await std::move(decoding);
            result = std::move(decoded);
        } catch (const MeetingMinutePageShapeError&) {
            // Handled apart from other errors so that it is logged as a refused reply with the
            // shape line, not as a caught error.
            co_return refusedFailure(kMinuteCall, operation, kMinuteStatusOk, failure,
                                     kMinuteShapeLine);
        }
        kMinuteLog(operation + QStringLiteral(": %1 minutes, page %2/%3")
                                   .arg(result.minutes.size())
                                   .arg(result.meta.currentPage)
                                   .arg(result.meta.lastPage));
        co_return Success<MeetingMinutePage>{std::move(result)};
    } catch (...) {
        // The exception is not passed along, so this call has to stay inside the handler, where
        // the current exception can still be read.
        co_return caughtFailure(kMinuteCall, operation);
    }
}

QCoro::Task<Result<MeetingMinuteCheckResult>>
MeetingMinuteRemoteDatasource::checkMinutes(std::optional<QDateTime> since) {
    QVariantMap params;
    // Without a time the parameter is left out, and the request carries no lower bound.
    if (since) {
        params.insert(QStringLiteral("since"), UtilDateTimeParser::formatForApiUtc(*since));
    }
    // send starts the request and read converts a reply that passed statusOk; remoteCall joins the
    // two.
    RemoteSend send = [this, params] {
        return get(kMinutesPath + QStringLiteral("/check"), params);
    };
    RemoteRead<MeetingMinuteCheckResult> read = [](const HttpResponse& response) {
        if (!response.data.isObject()) {
            // The status has already passed, so the body is turned down by an exception that
            // brings its own message and log line.
            throw RefusedReply{QStringLiteral("Failed to check meeting minutes"), kMinuteShapeLine};
        }
        const MeetingMinuteCheckResult result =
            MeetingMinuteCheckResponseModel::fromJson(response.data.toObject());
        kMinuteLog(QStringLiteral("checkMinutes: ok reset=%1").arg(result.reset));
        return result;
    };
    QCoro::Task<Result<MeetingMinuteCheckResult>> call = remoteCall<MeetingMinuteCheckResult>(
        kMinuteCall, QStringLiteral("checkMinutes"), std::move(send), statusOk,
        "Failed to check meeting minutes", std::move(read));
    Result<MeetingMinuteCheckResult> result = co_await call;
    co_return result;
}

// A 404 can arrive as a reply or as a thrown HttpRequestError, and both ways end in a failure that
// holds MeetingMinuteNotFoundException. Callers must test for that exception: other refused
// statuses carry the same "not found" text.
QCoro::Task<Result<MeetingMinute>> MeetingMinuteRemoteDatasource::getById(QString id) {
    const QString operation = QStringLiteral("getById");
    const QString failure = QStringLiteral("Meeting minute not found");
    try {
        QCoro::Task<HttpResponse> request = get(ApiConstants::meetingMinuteDetail(id));
        const HttpResponse response = co_await request;
        if (response.statusCode == 404) {
            Failure refused = refusedFailure(kMinuteCall, operation, 404, failure);
            refused.exception = std::make_exception_ptr(MeetingMinuteNotFoundException());
            co_return refused;
        }
        if (!statusOk(response.statusCode)) {
            co_return refusedFailure(kMinuteCall, operation, response.statusCode, failure);
        }
        // The minute is read from the top level of the reply, with no data wrapper around it.
        if (!response.data.isObject()) {
            co_return refusedFailure(kMinuteCall, operation, response.statusCode, failure,
                                     kMinuteShapeLine);
        }
        const MeetingMinute minute = MeetingMinuteModel::fromJson(response.data.toObject());
        kMinuteLog(operation + QStringLiteral(": ok"));
        co_return Success<MeetingMinute>{minute};
    } catch (const HttpRequestError& error) {
        Failure caught = caughtFailure(kMinuteCall, operation);
        // An error raised before a reply came has no response, so that is tested first.
        if (error.response() && error.response()->statusCode == 404) {
            caught.exception = std::make_exception_ptr(MeetingMinuteNotFoundException());
        }
        co_return caught;
    } catch (...) {
        co_return caughtFailure(kMinuteCall, operation);
    }
}

// Sends one JSON body and drops the reply after logging its status; saveTranscript, saveSummary
// and editSummary go through here. pathOf is a plain function pointer that makes the address from
// the id. With anySuccess false exactly 200 counts, so a 201 is a failure; with true the wider
// statusSuccessful decides.
QCoro::Task<Result<>> MeetingMinuteRemoteDatasource::postSave(QString operation,
                                                              QString (*pathOf)(const QString&),
                                                              QString id, QJsonObject body,
                                                              bool anySuccess,
                                                              QString failureMessage) {
    // pathOf, id and body are copied, but the datasource is not: it must still exist when
    // remoteCall runs send.
    RemoteSend send = [this, pathOf, id, body] { return post(pathOf(id), body); };
    RemoteRead<void> read = [operation](const HttpResponse& response) {
        kMinuteLog(operation + QStringLiteral(": ok status %1").arg(response.statusCode));
    };
    QCoro::Task<Result<void>> call =
        remoteCall<void>(kMinuteCall, operation, std::move(send),
                         anySuccess ? statusSuccessful : statusOk, failureMessage, std::move(read));
    Result<void> result = co_await call;
    co_return result;
}

QCoro::Task<Result<>> MeetingMinuteRemoteDatasource::saveTranscript(QString id,
                                                                    qint64 recordingSeconds,
                                                                    QString transcript) {
    QCoro::Task<Result<>> saving =
        postSave(QStringLiteral("saveTranscript"), &ApiConstants::meetingMinuteDetail, id,
                 QJsonObject{{QStringLiteral("transcript"), transcript},
                             {QStringLiteral("recording_time"), recordingSeconds}},
                 true, QStringLiteral("Failed to save transcript"));
    Result<> result = co_await saving;
    co_return result;
}

QCoro::Task<Result<>> MeetingMinuteRemoteDatasource::summarize(QString id,
                                                               std::optional<QString> templateId) {
    QJsonObject body;
    // An empty id counts as no template: both cases post an empty object.
    const bool hasTemplate = templateId && !templateId->isEmpty();
    if (hasTemplate) {
        body.insert(QStringLiteral("template_id"), *templateId);
    }
    // Not routed through postSave, because the log line here names the minute and the template.
    RemoteSend send = [this, id, body] {
        return post(ApiConstants::meetingMinuteSummarize(id), body);
    };
    // Success means the request was accepted; no summary text is read from the reply.
    RemoteRead<void> read = [id, hasTemplate, templateId](const HttpResponse& response) {
        kMinuteLog(QStringLiteral("summarize: accepted id=%1 status=%2 template=%3")
                       .arg(id)
                       .arg(response.statusCode)
                       .arg(hasTemplate ? *templateId : QStringLiteral("-")));
    };
    QCoro::Task<Result<void>> call =
        remoteCall<void>(kMinuteCall, QStringLiteral("summarize"), std::move(send),
                         statusSuccessful, "Failed to summarize meeting minute", std::move(read));
    Result<void> result = co_await call;
    co_return result;
}

QCoro::Task<Result<>> MeetingMinuteRemoteDatasource::saveSummary(QString id, QString summary) {
    // A generated summary is saved only on exactly 200.
    QCoro::Task<Result<>> saving =
        postSave(QStringLiteral("saveSummary"), &ApiConstants::meetingMinuteSummary, id,
                 QJsonObject{{QStringLiteral("summary"), summary}}, false,
                 QStringLiteral("Failed to save summary"));
    Result<> result = co_await saving;
    co_return result;
}

QCoro::Task<Result<>> MeetingMinuteRemoteDatasource::editSummary(QString id, QString summary) {
    // Differs from saveSummary in its address and in taking other success statuses too. The
    // failure text is the same, so the operation name tells them apart in the log.
    QCoro::Task<Result<>> saving =
        postSave(QStringLiteral("editSummary"), &ApiConstants::meetingMinuteSummaryEdit, id,
                 QJsonObject{{QStringLiteral("summary"), summary}}, true,
                 QStringLiteral("Failed to save summary"));
    Result<> result = co_await saving;
    co_return result;
}

QCoro::Task<Result<QList<MeetingMinuteTemplate>>> MeetingMinuteRemoteDatasource::getTemplates() {
    const QString operation = QStringLiteral("getTemplates");
    const QString failure = QStringLiteral("Failed to load templates");
    // Needed because the loop calls get again after an await, which would touch a destroyed
    // datasource.
    const LifetimeToken alive = lifetime_.token();
    try {
        QList<MeetingMinuteTemplate> templates;
        // No page cap: the loop ends at the reply's last page.
        for (int page = 1;; ++page) {
            QCoro::Task<HttpResponse> request = get(kMinutesPath + QStringLiteral("/templates"),
                                                    QVariantMap{{QStringLiteral("page"), page}});
            const HttpResponse response = co_await request;
            // Gone with its providers: no next page is asked for.
            if (!alive) {
                co_return Failure{failure};
            }
            // A failure on a later page discards the templates gathered so far; no partial list is
            // returned.
            if (!statusOk(response.statusCode)) {
                co_return refusedFailure(kMinuteCall, operation, response.statusCode, failure);
            }
            // A reply that is not an object becomes a null value, so the one list test below
            // covers it too.
            const QJsonValue data = response.data.isObject()
                                        ? response.data.toObject().value(QStringLiteral("data"))
                                        : QJsonValue();
            if (!data.isArray()) {
                co_return refusedFailure(kMinuteCall, operation, response.statusCode, failure,
                                         kMinuteShapeLine);
            }
            const QJsonArray rows = data.toArray();
            for (const QJsonValue& row : rows) {
                // Inactive templates are left out of the list, yet still count in rows.size() for
                // the page facts.
                if (row.isObject() && MeetingMinuteTemplateModel::isActive(row.toObject())) {
                    templates.append(MeetingMinuteTemplateModel::fromJson(row.toObject()));
                }
            }
            const PageMeta meta = PageMeta::from(response.data, minutesPerPage, page, rows.size());
            // With lastPage 3, pages 1 and 2 go on (3 < 2 and 3 < 3 are false) and page 3 stops (3
            // < 4).
            if (meta.lastPage < page + 1) {
                break;
            }
        }
        kMinuteLog(operation + QStringLiteral(": %1 templates").arg(templates.size()));
        co_return Success<QList<MeetingMinuteTemplate>>{templates};
    } catch (...) {
        co_return caughtFailure(kMinuteCall, operation);
    }
}

QCoro::Task<Result<QString>> MeetingMinuteRemoteDatasource::getMemberNote(QString minuteId,
                                                                          QString userId) {
    RemoteSend send = [this, minuteId, userId] {
        return get(ApiConstants::meetingMinuteMemberNote(minuteId, userId));
    };
    RemoteRead<QString> read = [](const HttpResponse& response) {
        // Accepts both {"data": {"key_note": "x"}} and {"key_note": "x"}. When data is not an
        // object, the outer one is read instead.
        QJsonObject note;
        if (response.data.isObject()) {
            note = response.data.toObject();
            const QJsonValue data = note.value(QStringLiteral("data"));
            if (data.isObject()) {
                note = data.toObject();
            }
        }
        // Nothing here refuses a reply: with no usable key_note the call succeeds with an empty
        // note.
        const QString keyNote =
            json_fields::strictText(note, QStringLiteral("key_note"), QString());
        kMinuteLog(QStringLiteral("getMemberNote: ok"));
        return keyNote;
    };
    QCoro::Task<Result<QString>> call =
        remoteCall<QString>(kMinuteCall, QStringLiteral("getMemberNote"), std::move(send), statusOk,
                            "Failed to load key note", std::move(read));
    Result<QString> result = co_await call;
    co_return result;
}
