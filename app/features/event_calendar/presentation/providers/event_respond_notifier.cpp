/*
 * Shows a chosen reply at once, sends it, and either keeps it or puts the earlier choice back.
 * respond() uses inFlightEventId as its lock: it is set together with the choice and cleared on
 * success and on refusal alike. After a success the event list, if it exists, reloads its range so
 * that its rows catch up.
 */
#include "features/event_calendar/presentation/providers/event_respond_notifier.h"

#include "core/logging/dev_log.h"
#include "features/event_calendar/domain/repositories/event_calendar_repository.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "framework/state/provider_container.h"

EventRespondState
EventRespondState::copyWith(std::optional<QHash<QString, EventRsvpResponse>> nextResponses,
                            std::optional<QString> nextInFlightEventId,
                            std::optional<QString> nextError, bool clearError,
                            bool clearInFlight) const {
    // Starts from a full copy, so an argument not given keeps its field. That is why emptying the
    // error or the in-flight id needs a flag, applied last.
    EventRespondState next = *this;
    if (nextResponses) {
        next.responses = std::move(*nextResponses);
    }
    if (nextInFlightEventId) {
        next.inFlightEventId = std::move(nextInFlightEventId);
    }
    if (nextError) {
        next.error = std::move(nextError);
    }
    if (clearInFlight) {
        next.inFlightEventId.reset();
    }
    if (clearError) {
        next.error.reset();
    }
    return next;
}

EventRespondState EventRespondNotifier::build(Ref& ref) {
    repository_ = ref.watch(eventCalendarRepositoryProvider);
    return {};
}

QCoro::Task<void> EventRespondNotifier::respond(QString eventId, EventRsvpResponse response) {
    if (state().inFlightEventId) {
        co_return;
    }
    // Taken before the new choice is stored, as the refusal path needs it. No entry is remembered
    // as nullopt, which differs from any real reply.
    const auto previousAt = state().responses.constFind(eventId);
    const std::optional<EventRsvpResponse> previous =
        previousAt == state().responses.constEnd() ? std::nullopt
                                                   : std::optional<EventRsvpResponse>(*previousAt);
    QHash<QString, EventRsvpResponse> chosen = state().responses;
    chosen.insert(eventId, response);
    setState(state().copyWith(std::move(chosen), eventId, std::nullopt, true));

    const LifetimeToken alive = guard();
    const std::shared_ptr<EventCalendarRepository> repository = repository_;
    QCoro::Task<Result<void>> sending = repository->respondToEvent(eventId, response);
    const Result<void> result = co_await sending;
    if (!alive) {
        co_return;
    }
    if (const std::optional<QString> message = result.error()) {
        // Built from the current state, so only this event's entry is rolled back.
        QHash<QString, EventRsvpResponse> restored = state().responses;
        if (previous) {
            restored.insert(eventId, *previous);
        } else {
            // A first reply leaves no entry behind when refused; a leftover one would go on
            // winning over the list row's own answer.
            restored.remove(eventId);
        }
        devLogAs<EventRespondNotifier>(
            QStringLiteral("respond(%1) failed: %2").arg(eventId, *message));
        setState(state().copyWith(std::move(restored), std::nullopt, *message, false, true));
        co_return;
    }
    // Each {} is an empty optional, not an empty value, so the replies stay and only the in-flight
    // id is cleared. Without that, later calls to respond() would return at once.
    setState(state().copyWith({}, {}, {}, false, true));
    // The rows carry the reply only once the range is read again.
    if (ref().container().exists(eventListProvider)) {
        // Does not wait for the reload, and does nothing if the list has not fetched a range yet.
        ref().read(eventListProvider).refreshLastRange();
    }
}

EventRespondState EventRespondNotifier::clearError() {
    setState(state().copyWith({}, {}, {}, true));
    return state();
}
