/*
 * Declares the repository that serves the calendar interface from a remote data source, which it
 * shares with the calls it has running.
 */
#pragma once

#include "features/event_calendar/domain/repositories/event_calendar_repository.h"

#include <memory>

// A forward declaration is enough while the class only holds a shared_ptr to it; code that calls
// its methods needs the full header.
class EventCalendarRemoteDatasource;

// Forwards every call to the remote data source and hands its result back unchanged.
class EventCalendarRepositoryImpl : public EventCalendarRepository {
public:
    explicit EventCalendarRepositoryImpl(std::shared_ptr<EventCalendarRemoteDatasource> remote);

    QCoro::Task<Result<QList<EventCalendar>>> getEvents(QString from, CalendarEventStatus status,
                                                        QString to) override;
    QCoro::Task<Result<EventCalendarDetail>> getEventDetail(QString eventId) override;
    QCoro::Task<Result<EventCalendar>> createEvent(EventCalendarPayload payload) override;
    QCoro::Task<Result<EventCalendar>> updateEvent(QString eventId,
                                                   EventCalendarPayload payload) override;
    QCoro::Task<Result<void>> respondToEvent(QString eventId, EventRsvpResponse response) override;
    QCoro::Task<Result<CancelSeriesResult>> cancelSeries(QString eventId) override;

private:
    // Set once by the constructor and dereferenced by each method without a check, so it must not
    // be null.
    std::shared_ptr<EventCalendarRemoteDatasource> remote_;
};
