/*
 * Connects the meeting-minute feature to the socket check through a port object. The port reads
 * the cached time and sends the check through the repository, while a recheck goes to the list
 * notifier in the container.
 */
#include "features/meeting_minute/presentation/providers/meeting_minute_check_port_impl.h"

#include "core/socket/check/socket_check_providers.h"
#include "features/meeting_minute/domain/repositories/meeting_minute_repository.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_list_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "framework/state/provider_container.h"

#include <utility>

MeetingMinuteCheckPortImpl::MeetingMinuteCheckPortImpl(
    std::shared_ptr<MeetingMinuteRepository> repository)
    : repository_(std::move(repository)) {
}

QCoro::Task<std::optional<QString>> MeetingMinuteCheckPortImpl::cachedSince(QString companyId,
                                                                            QString) {
    // The local copy keeps the repository alive while the coroutine waits, even if the port is
    // destroyed.
    const std::shared_ptr<MeetingMinuteRepository> repository = repository_;
    QCoro::Task<std::optional<QString>> reading = repository->getCachedMinuteSince(companyId);
    const std::optional<QString> since = co_await std::move(reading);
    co_return since;
}

QCoro::Task<Result<bool>> MeetingMinuteCheckPortImpl::sendCheck(QString since, QString,
                                                                QString userId) {
    co_return repository_->sendMeetingMinuteCheck(since, userId);
}

void MeetingMinuteCheckPortImpl::recheck(ProviderContainer& container) {
    // Reading the provider would create the list, so a list that is not in use is left alone.
    if (!container.exists(meetingMinuteListNotifierProvider)) {
        return;
    }
    // The task is not awaited; the recheck goes on after this method returns.
    QCoro::Task<void> rechecking = container.read(meetingMinuteListNotifierProvider).recheck();
    Q_UNUSED(rechecking);
}

const Provider<std::shared_ptr<SocketCheckPort>> meetingMinuteCheckPortProvider(
    [](Ref& ref) -> std::shared_ptr<SocketCheckPort> {
        return std::make_shared<MeetingMinuteCheckPortImpl>(
            ref.watch(meetingMinuteRepositoryProvider));
    },
    {.name = "meetingMinuteCheckPort"});
