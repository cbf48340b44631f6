#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "features/meeting_minute/domain/entities/meeting_minute_check_result.h"
#include "features/meeting_minute/domain/entities/meeting_minute_page.h"
#include "features/meeting_minute/domain/entities/meeting_minute_query.h"
#include "features/meeting_minute/domain/entities/meeting_minute_template.h"
#include "framework/state/lifetime_guard.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The meeting-minute endpoints. Every call completes with a Result and never throws: a
// refused status gives the call's one failure text, anything thrown (transport, a reply of
// the wrong shape, a value of the wrong kind) ExceptionHandler's text. Reads and saveSummary
// need exactly 200; saveTranscript, summarize and editSummary any 2xx. Each call writes one
// line under "MeetingMinuteRemoteDatasource".
class MeetingMinuteRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "MeetingMinuteRemoteDatasource";
    static constexpr int minutesPerPage = 30;

    explicit MeetingMinuteRemoteDatasource(BaseAPIService& service);

    // Rows marked is_deleted are dropped but counted in the page facts; newest first. The
    // reply is decoded on a pool thread: a page can carry megabytes of transcripts.
    QCoro::Task<Result<MeetingMinutePage>> getMinutes(int page, MeetingMinuteQuery query);
    QCoro::Task<Result<MeetingMinuteCheckResult>> checkMinutes(std::optional<QDateTime> since);
    // A 404 fails with a MeetingMinuteNotFoundException.
    QCoro::Task<Result<MeetingMinute>> getById(QString id);
    QCoro::Task<Result<>> saveTranscript(QString id, qint64 recordingSeconds, QString transcript);
    QCoro::Task<Result<>> summarize(QString id, std::optional<QString> templateId);
    QCoro::Task<Result<>> saveSummary(QString id, QString summary);
    QCoro::Task<Result<>> editSummary(QString id, QString summary);
    // Every page until the last; the active templates only.
    QCoro::Task<Result<QList<MeetingMinuteTemplate>>> getTemplates();
    QCoro::Task<Result<QString>> getMemberNote(QString minuteId, QString userId);

    // The list's query parameters; list values go with the key repeated.
    static QVariantMap queryParams(const MeetingMinuteQuery& query);
    // The list reply's body read into a page, on the calling thread (getMinutes does the
    // same on a pool thread, its rows read in slices there).
    // Throws MeetingMinutePageShapeError for a body that is not an object with a "data"
    // list, JsonShapeError for a row of the wrong kind.
    static MeetingMinutePage decodeMinutePage(const QByteArray& body, int page);
    // The steps of decodeMinutePage: the body's rows with the page facts (shape checked),
    // the minutes of rows [from, to) (non-objects and deleted rows left out), newest first.
    struct PageRows {
        QJsonArray rows;
        PageMeta meta;
    };
    static PageRows decodePageRows(const QByteArray& body, int page);
    static QList<MeetingMinute> readMinuteRows(const QJsonArray& rows, qsizetype from,
                                               qsizetype to);
    static void sortNewestFirst(QList<MeetingMinute>& minutes);

private:
    // POSTs `body` to the minute's path (built from `id`, which fails for an empty id):
    // accepted on any success status, or only on exactly 200 unless `anySuccess`.
    QCoro::Task<Result<>> postSave(QString operation, QString (*pathOf)(const QString&), QString id,
                                   QJsonObject body, bool anySuccess, QString failureMessage);

    // A page may answer after the providers took the source with them.
    LifetimeGuard lifetime_;
};

// A list reply without a "data" list.
class MeetingMinutePageShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
