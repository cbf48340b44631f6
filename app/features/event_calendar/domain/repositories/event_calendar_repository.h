/*
 * Declares the abstract interface through which calendar events are read, created, changed,
 * answered and cancelled. Each call returns a QCoro task ending in a Result, so a caller awaits it
 * and then looks at the outcome. Arguments are taken by value, which lets a coroutine keep them
 * after the caller has moved on.
 */
#pragma once

#include "core/types/result.h"
#include "features/event_calendar/domain/entities/cancel_series_result.h"
#include "features/event_calendar/domain/entities/event_calendar.h"
#include "features/event_calendar/domain/entities/event_calendar_detail.h"
#include "features/event_calendar/domain/entities/event_calendar_enums.h"
#include "features/event_calendar/domain/entities/event_calendar_payload.h"
#include "shared/enums/event_rsvp_response.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The calendar's path to the backend. No call raises; every failure is a user-facing text.
class EventCalendarRepository {
public:
    // Virtual, so deleting an implementation through this interface also releases what it holds.
    virtual ~EventCalendarRepository() = default;

    // `from` and `to` are "yyyy-MM-dd" dates.
    virtual QCoro::Task<Result<QList<EventCalendar>>>
    getEvents(QString from, CalendarEventStatus status, QString to) = 0;
    // Unlike a list row, the answer carries the recurrence rule and the meeting minute's id.
    virtual QCoro::Task<Result<EventCalendarDetail>> getEventDetail(QString eventId) = 0;
    virtual QCoro::Task<Result<EventCalendar>> createEvent(EventCalendarPayload payload) = 0;
    virtual QCoro::Task<Result<EventCalendar>> updateEvent(QString eventId,
                                                           EventCalendarPayload payload) = 0;
    virtual QCoro::Task<Result<void>> respondToEvent(QString eventId,
                                                     EventRsvpResponse response) = 0;
    virtual QCoro::Task<Result<CancelSeriesResult>> cancelSeries(QString eventId) = 0;
};
