/*
 * Fetches an event's detail on demand, for a caller that awaits the answer. The detail travels
 * only in the returned outcome; the state carries just the loading flag and the last error.
 */
#include "features/event_calendar/presentation/providers/event_detail_fetcher_notifier.h"

#include "core/logging/dev_log.h"
#include "features/event_calendar/domain/repositories/event_calendar_repository.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"

EventDetailFetcherState EventDetailFetcherState::copyWith(std::optional<bool> nextIsLoading,
                                                          std::optional<QString> nextError) const {
    // Unlike the flag, an omitted error is not kept but cleared, so starting a fetch or succeeding
    // removes the old message.
    return EventDetailFetcherState{nextIsLoading.value_or(isLoading), std::move(nextError)};
}

EventDetailFetcherState EventDetailFetcherNotifier::build(Ref& ref) {
    repository_ = ref.read(eventCalendarRepositoryProvider);
    return {};
}

QCoro::Task<EventDetailFetchOutcome> EventDetailFetcherNotifier::fetch(QString eventId) {
    setState(state().copyWith(true));
    // Taken before the wait, as disposal may happen during it; each later setState checks it.
    const LifetimeToken alive = guard();
    const std::shared_ptr<EventCalendarRepository> repository = repository_;
    QCoro::Task<Result<EventCalendarDetail>> fetching = repository->getEventDetail(eventId);
    const Result<EventCalendarDetail> result = co_await fetching;
    if (const auto* success = result.success()) {
        if (alive) {
            setState(state().copyWith(false));
        }
        devLogAs<EventDetailFetcherNotifier>(QStringLiteral("Event detail loaded: ") + eventId);
        co_return EventDetailFetchOutcome{success->data, std::nullopt};
    }
    // A failure without text becomes an empty string, so the error is still set and differs from
    // success.
    const QString message = result.error().value_or(QString());
    if (alive) {
        setState(state().copyWith(false, message));
    }
    devLogAs<EventDetailFetcherNotifier>(QStringLiteral("Detail fetch error: ") + message);
    co_return EventDetailFetchOutcome{std::nullopt, message};
}
