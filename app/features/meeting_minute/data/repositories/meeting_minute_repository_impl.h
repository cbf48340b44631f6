/*
 * Declares the repository that ties together a remote source, a local source, a socket and a
 * clock. Server and cache methods return QCoro tasks to be awaited, while sendMeetingMinuteCheck
 * answers directly. The object keeps no minutes or other results between calls; its only state is
 * the four collaborators given to the constructor.
 */
#pragma once

#include "features/meeting_minute/domain/repositories/meeting_minute_repository.h"

#include <memory>

// Forward declarations are enough for the shared pointers and the reference below; the .cpp needs
// the full types to call them.
class MeetingMinuteLocalDataSource;
class MeetingMinuteRemoteDatasource;
class ReverbService;
class TimeSource;

// The remote data source, the company caches and the check whisper behind one interface.
// The endpoint calls are passed through unchanged.
class MeetingMinuteRepositoryImpl final : public MeetingMinuteRepository {
public:
    static constexpr char logName[] = "MeetingMinuteRepositoryImpl";
    // Pages getMinutesInRange reads at most; a range beyond them is cut, not failed.
    static constexpr int rangePageCap = 50;

    // `socket` may be null (no whisper is then sent).
    MeetingMinuteRepositoryImpl(std::shared_ptr<MeetingMinuteRemoteDatasource> remote,
                                std::shared_ptr<MeetingMinuteLocalDataSource> local,
                                std::shared_ptr<ReverbService> socket, TimeSource& time);

    // Parameters are taken by value so that the coroutine frame owns them; a reference could
    // dangle once the caller's arguments are gone and the task is still suspended.
    QCoro::Task<Result<MeetingMinutePage>> getMinutes(int page, MeetingMinuteQuery query) override;
    QCoro::Task<Result<MeetingMinuteCheckResult>>
    checkMinutes(std::optional<QDateTime> since) override;
    QCoro::Task<Result<MeetingMinute>> getById(QString id) override;
    QCoro::Task<Result<>> saveTranscript(QString id, qint64 recordingSeconds,
                                         QString transcript) override;
    QCoro::Task<Result<>> summarize(QString id, std::optional<QString> templateId) override;
    QCoro::Task<Result<>> saveSummary(QString id, QString summary) override;
    QCoro::Task<Result<>> editSummary(QString id, QString summary) override;
    QCoro::Task<Result<QList<MeetingMinuteTemplate>>> getTemplates() override;
    QCoro::Task<Result<QString>> getMemberNote(QString minuteId, QString userId) override;

    QCoro::Task<Result<QList<MeetingMinute>>> getMinutesInRange(QDate start, QDate end) override;
    // Not a coroutine, so references are fine here: both texts are used before it returns.
    Result<bool> sendMeetingMinuteCheck(const QString& since, const QString& userId) override;

    QCoro::Task<void> cacheMinutes(QString companyId, QList<MeetingMinute> minutes) override;
    QCoro::Task<void> deleteCachedMinute(QString companyId, QString minuteId) override;
    QCoro::Task<std::optional<QString>> getCachedMinuteSince(QString companyId) override;

private:
    std::shared_ptr<MeetingMinuteRemoteDatasource> remote_;
    std::shared_ptr<MeetingMinuteLocalDataSource> local_;
    // The one collaborator that may be null; the data sources are dereferenced without a test.
    std::shared_ptr<ReverbService> socket_;
    // Not owned: the clock must outlive this repository.
    TimeSource& time_;
};
