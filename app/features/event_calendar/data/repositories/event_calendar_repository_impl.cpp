/*
 * Passes calendar calls through to the remote data source, one coroutine for each operation. The
 * methods share one shape: copy the shared pointer, start the data source's call with the
 * arguments moved in, await it, and return its Result. A failure travels inside that Result, so
 * nothing here inspects or rewords it, and nothing is cached between calls.
 */
#include "features/event_calendar/data/repositories/event_calendar_repository_impl.h"

#include "features/event_calendar/data/datasources/event_calendar_remote_datasource.h"

// The data source is held by value in each coroutine's frame, so a call outlives a
// repository dropped while it runs.

EventCalendarRepositoryImpl::EventCalendarRepositoryImpl(
    std::shared_ptr<EventCalendarRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<QList<EventCalendar>>>
EventCalendarRepositoryImpl::getEvents(QString from, CalendarEventStatus status, QString to) {
    const std::shared_ptr<EventCalendarRemoteDatasource> remote = remote_;
    // The task is a named local, so it lives in this frame until the await is over. The parameters
    // were taken by value, so moving them on costs the caller nothing. `status` is a small value
    // and is simply copied.
    QCoro::Task<Result<QList<EventCalendar>>> call =
        remote->getEvents(std::move(from), status, std::move(to));
    const Result<QList<EventCalendar>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<EventCalendarDetail>>
EventCalendarRepositoryImpl::getEventDetail(QString eventId) {
    const std::shared_ptr<EventCalendarRemoteDatasource> remote = remote_;
    QCoro::Task<Result<EventCalendarDetail>> call = remote->getEventDetail(std::move(eventId));
    const Result<EventCalendarDetail> result = co_await call;
    co_return result;
}

QCoro::Task<Result<EventCalendar>>
EventCalendarRepositoryImpl::createEvent(EventCalendarPayload payload) {
    const std::shared_ptr<EventCalendarRemoteDatasource> remote = remote_;
    QCoro::Task<Result<EventCalendar>> call = remote->createEvent(std::move(payload));
    const Result<EventCalendar> result = co_await call;
    co_return result;
}

QCoro::Task<Result<EventCalendar>>
EventCalendarRepositoryImpl::updateEvent(QString eventId, EventCalendarPayload payload) {
    const std::shared_ptr<EventCalendarRemoteDatasource> remote = remote_;
    // Both arguments belong to this coroutine, so both can be given away; neither may be read
    // after this statement.
    QCoro::Task<Result<EventCalendar>> call =
        remote->updateEvent(std::move(eventId), std::move(payload));
    const Result<EventCalendar> result = co_await call;
    co_return result;
}

QCoro::Task<Result<void>> EventCalendarRepositoryImpl::respondToEvent(QString eventId,
                                                                      EventRsvpResponse response) {
    const std::shared_ptr<EventCalendarRemoteDatasource> remote = remote_;
    // Result<void> has no value to hand back: the caller learns only whether the reply was
    // accepted or why it was not.
    QCoro::Task<Result<void>> call = remote->respondToEvent(std::move(eventId), response);
    const Result<void> result = co_await call;
    co_return result;
}

QCoro::Task<Result<CancelSeriesResult>> EventCalendarRepositoryImpl::cancelSeries(QString eventId) {
    const std::shared_ptr<EventCalendarRemoteDatasource> remote = remote_;
    QCoro::Task<Result<CancelSeriesResult>> call = remote->cancelSeries(std::move(eventId));
    const Result<CancelSeriesResult> result = co_await call;
    co_return result;
}
