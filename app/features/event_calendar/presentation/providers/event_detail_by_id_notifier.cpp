/*
 * Loads one event by the id given at construction, letting the provider carry the outcome as its
 * async state.
 */
#include "features/event_calendar/presentation/providers/event_detail_by_id_notifier.h"

#include "features/event_calendar/domain/repositories/event_calendar_repository.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"

#include <memory>

QCoro::Task<EventCalendarDetail> EventDetailByIdNotifier::build(Ref& ref) {
    const std::shared_ptr<EventCalendarRepository> repository =
        ref.read(eventCalendarRepositoryProvider);
    QCoro::Task<Result<EventCalendarDetail>> fetching = repository->getEventDetail(eventId_);
    // Neither `ref` nor a member is touched after this wait.
    const Result<EventCalendarDetail> result = co_await fetching;
    co_return result.valueOrThrow();
}
