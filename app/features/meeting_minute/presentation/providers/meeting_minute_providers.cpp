/*
 * Wires up the data layer of the meeting minutes and loads single minutes through it. The
 * repository provider joins the remote source, the local source and the socket service, and
 * watches all three, so a change in one of them builds a new repository. The detail notifier in
 * turn watches the repository and fetches its minute by id, turning a failed result into an
 * exception.
 */
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "core/socket/reverb_providers.h"
#include "core/types/api_message_exception.h"
#include "features/meeting_minute/data/datasources/meeting_minute_local_data_source.h"
#include "features/meeting_minute/data/datasources/meeting_minute_remote_datasource.h"
#include "features/meeting_minute/data/repositories/meeting_minute_repository_impl.h"
#include "shared/env.h"

const Provider<std::shared_ptr<MeetingMinuteLocalDataSource>> meetingMinuteLocalDataSourceProvider(
    [](Ref& ref) {
        const std::shared_ptr<AppDatabase>& db = ref.watch(appDatabaseProvider);
        return std::make_shared<MeetingMinuteLocalDataSource>(db->cachedMeetingMinutesDao());
    },
    {.name = "meetingMinuteLocalDataSource"});

const Provider<std::shared_ptr<MeetingMinuteRemoteDatasource>>
    meetingMinuteRemoteDatasourceProvider(
        [](Ref&) {
            // The returned value isn't used here. The call stands before the data source is made
            // so that the build setting is asked for at this point.
            Env::defaultUrl();
            return std::make_shared<MeetingMinuteRemoteDatasource>(BaseAPIService::shared());
        },
        {.name = "meetingMinuteRemoteDatasource"});

const Provider<std::shared_ptr<MeetingMinuteRepository>> meetingMinuteRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<MeetingMinuteRepository> {
        // Time comes from the ref's time source and not from the system clock directly, so whoever
        // supplies that source controls the repository's time.
        return std::make_shared<MeetingMinuteRepositoryImpl>(
            ref.watch(meetingMinuteRemoteDatasourceProvider),
            ref.watch(meetingMinuteLocalDataSourceProvider), ref.watch(reverbServiceProvider),
            ref.timeSource());
    },
    {.name = "meetingMinuteRepository"});

MeetingMinuteDetailNotifier::MeetingMinuteDetailNotifier(QString minuteId)
    : minuteId_(std::move(minuteId)) {
}

QCoro::Task<MeetingMinute> MeetingMinuteDetailNotifier::build(Ref& ref) {
    const std::shared_ptr<MeetingMinuteRepository> repository =
        ref.watch(meetingMinuteRepositoryProvider);
    QCoro::Task<Result<MeetingMinute>> loading = repository->getById(minuteId_);
    const Result<MeetingMinute> result = co_await std::move(loading);
    if (const auto* success = result.success()) {
        // Copied out of the const result, which ends with this coroutine.
        const MeetingMinute minute = success->data;
        co_return minute;
    }
    const Failure failure = *result.failure();
    if (failure.exception) {
        // Rethrowing the stored exception keeps its type, so a watcher can tell a deleted minute
        // from other failures. Wrapped in ApiMessageException, only the text would remain.
        std::rethrow_exception(failure.exception);
    }
    throw ApiMessageException(failure.message);
}

// One notifier for each minute id, so several details can be watched side by side.
const AsyncNotifierProviderFamily<MeetingMinuteDetailNotifier, QString>
    meetingMinuteDetailProvider({.name = "meetingMinuteDetail", .autoDispose = true});
