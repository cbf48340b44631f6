#pragma once

#include "core/types/result.h"
#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "features/meeting_minute/domain/entities/meeting_minute_check_result.h"
#include "features/meeting_minute/domain/entities/meeting_minute_page.h"
#include "features/meeting_minute/domain/entities/meeting_minute_query.h"
#include "features/meeting_minute/domain/entities/meeting_minute_template.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The one way the feature reaches the meeting-minute endpoints, the local cache and the
// check whisper. Every call completes with a Result and never throws; a minute the server
// no longer has fails with a MeetingMinuteNotFoundException.
class MeetingMinuteRepository {
public:
    virtual ~MeetingMinuteRepository() = default;

    virtual QCoro::Task<Result<MeetingMinutePage>> getMinutes(int page,
                                                              MeetingMinuteQuery query) = 0;
    virtual QCoro::Task<Result<MeetingMinuteCheckResult>>
    checkMinutes(std::optional<QDateTime> since) = 0;
    virtual QCoro::Task<Result<MeetingMinute>> getById(QString id) = 0;
    virtual QCoro::Task<Result<>> saveTranscript(QString id, qint64 recordingSeconds,
                                                 QString transcript) = 0;
    virtual QCoro::Task<Result<>> summarize(QString id, std::optional<QString> templateId) = 0;
    virtual QCoro::Task<Result<>> saveSummary(QString id, QString summary) = 0;
    virtual QCoro::Task<Result<>> editSummary(QString id, QString summary) = 0;
    virtual QCoro::Task<Result<QList<MeetingMinuteTemplate>>> getTemplates() = 0;
    virtual QCoro::Task<Result<QString>> getMemberNote(QString minuteId, QString userId) = 0;

    // Every page of the range's minutes (no other filter), at most 50 pages, in page order.
    virtual QCoro::Task<Result<QList<MeetingMinute>>> getMinutesInRange(QDate start, QDate end) = 0;
    // The check whisper on the user's private channel; Failure when it was not sent.
    virtual Result<bool> sendMeetingMinuteCheck(const QString& since, const QString& userId) = 0;

    // The company's cache; never fails.
    virtual QCoro::Task<void> cacheMinutes(QString companyId, QList<MeetingMinute> minutes) = 0;
    virtual QCoro::Task<void> deleteCachedMinute(QString companyId, QString minuteId) = 0;
    virtual QCoro::Task<std::optional<QString>> getCachedMinuteSince(QString companyId) = 0;
};
