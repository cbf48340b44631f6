/*
 * Cancels an event series through the repository and reports the outcome twice: as state for
 * watchers and as the return value for the caller. The state holds only the error.
 */
#include "features/event_calendar/presentation/providers/event_delete_notifier.h"

#include "core/logging/dev_log.h"
#include "features/event_calendar/domain/repositories/event_calendar_repository.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"

EventDeleteState EventDeleteNotifier::build(Ref& ref) {
    repository_ = ref.read(eventCalendarRepositoryProvider);
    return {};
}

QCoro::Task<CancelSeriesOutcome> EventDeleteNotifier::cancelSeries(QString eventId) {
    // Clears the error of an earlier attempt before the request starts.
    setState({});
    // The notifier can be disposed during the wait, so the token and a local repository pointer
    // are taken first; afterwards state is set only if the token still holds, while the caller
    // gets its outcome either way.
    const LifetimeToken alive = guard();
    const std::shared_ptr<EventCalendarRepository> repository = repository_;
    QCoro::Task<Result<CancelSeriesResult>> cancelling = repository->cancelSeries(eventId);
    const Result<CancelSeriesResult> result = co_await cancelling;
    if (const auto* success = result.success()) {
        if (alive) {
            setState({});
        }
        devLogAs<EventDeleteNotifier>(QStringLiteral("Series cancelled root=%1 count=%2")
                                          .arg(success->data.rootEventId)
                                          .arg(success->data.cancelledCount));
        co_return CancelSeriesOutcome{std::nullopt, true};
    }
    const QString message = result.error().value_or(QString());
    if (alive) {
        setState({message});
    }
    devLogAs<EventDeleteNotifier>(QStringLiteral("Cancel series error: ") + message);
    co_return CancelSeriesOutcome{message, false};
}
