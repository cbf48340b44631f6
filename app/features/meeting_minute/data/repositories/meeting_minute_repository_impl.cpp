/*
 * Connects callers to the server, the local cache and the socket. Most methods copy a data source
 * pointer, start one call on it, await the task and return its result as it came. Two do more:
 * getMinutesInRange gathers several pages into one list, and sendMeetingMinuteCheck checks its
 * input, sends an event and reports at once whether it went out. Fetching does not fill the cache
 * here; callers store minutes through cacheMinutes themselves.
 */
#include "features/meeting_minute/data/repositories/meeting_minute_repository_impl.h"

#include "core/logging/dev_log.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "features/meeting_minute/data/datasources/meeting_minute_local_data_source.h"
#include "features/meeting_minute/data/datasources/meeting_minute_remote_datasource.h"
#include "framework/async/time_source.h"

#include <QJsonObject>

#include <utility>

MeetingMinuteRepositoryImpl::MeetingMinuteRepositoryImpl(
    std::shared_ptr<MeetingMinuteRemoteDatasource> remote,
    std::shared_ptr<MeetingMinuteLocalDataSource> local, std::shared_ptr<ReverbService> socket,
    TimeSource& time)
    : remote_(std::move(remote)), local_(std::move(local)), socket_(std::move(socket)),
      time_(time) {
}

// ---- pass-throughs: each keeps the data source alive while its call runs ----

QCoro::Task<Result<MeetingMinutePage>>
MeetingMinuteRepositoryImpl::getMinutes(int page, MeetingMinuteQuery query) {
    // The copy lives in the coroutine frame, so the pending call does not depend on remote_ or on
    // this object; nothing after the co_await reads a member. The methods below follow the same
    // pattern.
    const auto remote = remote_;
    QCoro::Task<Result<MeetingMinutePage>> call = remote->getMinutes(page, std::move(query));
    Result<MeetingMinutePage> result = co_await std::move(call);
    co_return result;
}

QCoro::Task<Result<MeetingMinuteCheckResult>>
MeetingMinuteRepositoryImpl::checkMinutes(std::optional<QDateTime> since) {
    const auto remote = remote_;
    // An absent `since` is handed on as absent; no starting time is chosen here.
    QCoro::Task<Result<MeetingMinuteCheckResult>> call = remote->checkMinutes(since);
    Result<MeetingMinuteCheckResult> result = co_await std::move(call);
    co_return result;
}

QCoro::Task<Result<MeetingMinute>> MeetingMinuteRepositoryImpl::getById(QString id) {
    const auto remote = remote_;
    QCoro::Task<Result<MeetingMinute>> call = remote->getById(std::move(id));
    Result<MeetingMinute> result = co_await std::move(call);
    co_return result;
}

QCoro::Task<Result<>> MeetingMinuteRepositoryImpl::saveTranscript(QString id,
                                                                  qint64 recordingSeconds,
                                                                  QString transcript) {
    const auto remote = remote_;
    QCoro::Task<Result<>> call =
        remote->saveTranscript(std::move(id), recordingSeconds, std::move(transcript));
    Result<> result = co_await std::move(call);
    co_return result;
}

QCoro::Task<Result<>> MeetingMinuteRepositoryImpl::summarize(QString id,
                                                             std::optional<QString> templateId) {
    const auto remote = remote_;
    // No default template is filled in: without a templateId, the data source receives an empty
    // optional.
    QCoro::Task<Result<>> call = remote->summarize(std::move(id), std::move(templateId));
    Result<> result = co_await std::move(call);
    co_return result;
}

QCoro::Task<Result<>> MeetingMinuteRepositoryImpl::saveSummary(QString id, QString summary) {
    const auto remote = remote_;
    QCoro::Task<Result<>> call = remote->saveSummary(std::move(id), std::move(summary));
    Result<> result = co_await std::move(call);
    co_return result;
}

QCoro::Task<Result<>> MeetingMinuteRepositoryImpl::editSummary(QString id, QString summary) {
    const auto remote = remote_;
    QCoro::Task<Result<>> call = remote->editSummary(std::move(id), std::move(summary));
    Result<> result = co_await std::move(call);
    co_return result;
}

QCoro::Task<Result<QList<MeetingMinuteTemplate>>> MeetingMinuteRepositoryImpl::getTemplates() {
    const auto remote = remote_;
    QCoro::Task<Result<QList<MeetingMinuteTemplate>>> call = remote->getTemplates();
    Result<QList<MeetingMinuteTemplate>> result = co_await std::move(call);
    co_return result;
}

QCoro::Task<Result<QString>> MeetingMinuteRepositoryImpl::getMemberNote(QString minuteId,
                                                                        QString userId) {
    const auto remote = remote_;
    QCoro::Task<Result<QString>> call =
        remote->getMemberNote(std::move(minuteId), std::move(userId));
    Result<QString> result = co_await std::move(call);
    co_return result;
}

// ---- range, whisper, cache ----

QCoro::Task<Result<QList<MeetingMinute>>>
MeetingMinuteRepositoryImpl::getMinutesInRange(QDate start, QDate end) {
    const auto remote = remote_;
    // One query serves all the pages, so it is passed on each time and not moved away.
    const MeetingMinuteQuery query = MeetingMinuteQuery{}.withDateRange(start, end);
    QList<MeetingMinute> minutes;
    // One page after another; the cap is answered as a success.
    for (int page = 1; page <= rangePageCap; ++page) {
        QCoro::Task<Result<MeetingMinutePage>> fetching = remote->getMinutes(page, query);
        const Result<MeetingMinutePage> result = co_await std::move(fetching);
        // One failed page fails the whole range: if page 3 fails, the minutes of pages 1 and 2 are
        // dropped with it. The message and the exception are carried into the new result type.
        if (const Failure* failure = result.failure()) {
            co_return Failure{failure->message, failure->exception};
        }
        // Refers into `result`, so it is valid only within this pass of the loop; the minutes are
        // appended before the pass ends.
        const MeetingMinutePage& fetched = result.success()->data;
        minutes.append(fetched.minutes);
        // Tested after the append, so the last page is included; a range of three pages takes
        // three calls, and an empty range takes one.
        if (!fetched.hasNext()) {
            co_return Success<QList<MeetingMinute>>{minutes};
        }
    }
    // Reached only when page 50 still reports a next page. The caller gets a normal success, so
    // this log line is the only sign that the list is cut.
    devLogAs<MeetingMinuteRepositoryImpl>(
        QStringLiteral("getMinutesInRange: stopped at the 50-page cap"));
    co_return Success<QList<MeetingMinute>>{minutes};
}

Result<bool> MeetingMinuteRepositoryImpl::sendMeetingMinuteCheck(const QString& since,
                                                                 const QString& userId) {
    // The channel is chosen by user id, so an empty id is refused before the socket is touched.
    if (userId.isEmpty()) {
        devLogAs<MeetingMinuteRepositoryImpl>(
            QStringLiteral("MeetingMinuteRepository: check whisper skipped — no userId"));
        return Failure{QStringLiteral("Meeting minute check not sent — no user id")};
    }
    const QJsonObject data{{QStringLiteral("since"), since}};
    // The null test must come first, as it guards the call. A missing socket and a refused send
    // give the caller the same failure.
    if (!socket_ || !socket_->sendClientEvent(SocketChannels::privateUser(userId), data,
                                              QStringLiteral("client-meeting-minute-check"))) {
        devLogAs<MeetingMinuteRepositoryImpl>(
            QStringLiteral("MeetingMinuteRepository: check whisper not sent — socket unavailable"));
        return Failure{QStringLiteral("Meeting minute check not sent — socket unavailable")};
    }
    devLogAs<MeetingMinuteRepositoryImpl>(
        QStringLiteral("MeetingMinuteRepository: check whisper sent since=") + since);
    // True means that the socket service accepted the event; it says nothing about a reply, which
    // is not awaited here.
    return Success<bool>{true};
}

QCoro::Task<void> MeetingMinuteRepositoryImpl::cacheMinutes(QString companyId,
                                                            QList<MeetingMinute> minutes) {
    const auto local = local_;
    // The time is read before the first suspension, so the rows are stamped with the moment the
    // write began and time_ is not needed later.
    QCoro::Task<void> writing =
        local->upsertMinutes(time_.now().toLocalTime(), std::move(companyId), std::move(minutes));
    // There is no Result here: an exception thrown by the write passes through the co_await to
    // whoever awaits this task. The delete below behaves the same.
    co_await std::move(writing);
}

QCoro::Task<void> MeetingMinuteRepositoryImpl::deleteCachedMinute(QString companyId,
                                                                  QString minuteId) {
    const auto local = local_;
    QCoro::Task<void> deleting = local->deleteById(std::move(companyId), std::move(minuteId));
    co_await std::move(deleting);
}

QCoro::Task<std::optional<QString>>
MeetingMinuteRepositoryImpl::getCachedMinuteSince(QString companyId) {
    const auto local = local_;
    QCoro::Task<std::optional<QString>> reading = local->getSince(std::move(companyId));
    // An empty optional from the cache is returned as it is, so the caller must handle having no
    // earlier time.
    const std::optional<QString> since = co_await std::move(reading);
    co_return since;
}
