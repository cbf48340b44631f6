#pragma once

#include "base_repositories/api/base_api_repo.h"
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

#include <optional>

// The REST client of the calendar; holds no state and never retries. 200 and 201 are the
// only successes; another status that arrives gives the call's fixed text. The HTTP client
// raises for 4xx and 5xx, so those (and any reply or record that does not read) give
// ExceptionHandler's text instead.
class EventCalendarRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "EventCalendarRemoteDatasource";
    static constexpr char eventsPath[] = "/calendar/events";

    static constexpr char fetchEventsFailed[] = "Failed to fetch events";
    static constexpr char fetchDetailFailed[] = "Failed to fetch event detail";
    static constexpr char createFailed[] = "Failed to create event";
    static constexpr char updateFailed[] = "Failed to update event";
    static constexpr char respondFailed[] = "Failed to send event response";
    static constexpr char cancelSeriesFailed[] = "Failed to cancel event series";

    explicit EventCalendarRemoteDatasource(BaseAPIService& service);

    QCoro::Task<Result<QList<EventCalendar>>> getEvents(QString from, CalendarEventStatus status,
                                                        QString to);
    QCoro::Task<Result<EventCalendarDetail>> getEventDetail(QString eventId);
    QCoro::Task<Result<EventCalendar>> createEvent(EventCalendarPayload payload);
    QCoro::Task<Result<EventCalendar>> updateEvent(QString eventId, EventCalendarPayload payload);
    // Sent as a multipart form with the one field "response", unlike every other call.
    QCoro::Task<Result<void>> respondToEvent(QString eventId, EventRsvpResponse response);
    QCoro::Task<Result<CancelSeriesResult>> cancelSeries(QString eventId);

private:
    // Create (no id) and update: `action` is "create" or "update".
    QCoro::Task<Result<EventCalendar>>
    postEventPayload(std::optional<QString> eventId, QString action, EventCalendarPayload payload);
};
