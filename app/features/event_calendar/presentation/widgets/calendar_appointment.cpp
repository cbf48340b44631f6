/*
 * Converts calendar events into the appointments that the views draw, with times in the local
 * zone. appointmentsOf() keeps each event whole, while previewAppointments() runs events and
 * drafts through toDaySegments(), which cuts timed ones at midnight. Each piece carries its full
 * model, and previewTileContent() compares the two to tell whether the event starts or ends in
 * that piece. daySpanOf() works on the appointment's own times.
 */
#include "features/event_calendar/presentation/widgets/calendar_appointment.h"

#include "features/event_calendar/presentation/widgets/calendar_date_format.h"

#include <algorithm>

namespace {

CalendarAppointment appointmentOf(const EventCalendarUiModel& event, const QDateTime& start,
                                  const QDateTime& end) {
    return CalendarAppointment{start, end, event.title, event.color, event.isAllDay, event};
}

} // namespace

std::vector<CalendarAppointment> appointmentsOf(const QList<EventCalendarUiModel>& events) {
    std::vector<CalendarAppointment> appointments;
    appointments.reserve(events.size());
    for (const EventCalendarUiModel& event : events) {
        appointments.push_back(
            appointmentOf(event, event.start.toLocalTime(), event.end.toLocalTime()));
    }
    return appointments;
}

std::vector<CalendarAppointment> toDaySegments(const EventCalendarUiModel& event) {
    const QDateTime start = event.start.toLocalTime();
    const QDateTime end = event.end.toLocalTime();
    if (event.isAllDay) {
        return {appointmentOf(event, start, end)};
    }
    std::vector<CalendarAppointment> segments;
    // Without two valid times the loop below has no midnight to walk towards.
    if (!start.isValid() || !end.isValid()) {
        return segments;
    }
    QDateTime segmentStart = start;
    for (;;) {
        // Goes by the calendar date and not by adding 24 hours, so days made longer or shorter by
        // a clock change are still cut at their real start.
        const QDateTime nextMidnight = segmentStart.date().addDays(1).startOfDay();
        // An event from 22:00 to 02:00 gives 22:00 to 23:59:59, then 00:00 to 02:00.
        const QDateTime segmentEnd = end < nextMidnight ? end : nextMidnight.addSecs(-1);
        // Drops empty pieces: an event from 10:00 to 10:00 gives none, nor does one whose end lies
        // before its start.
        if (segmentEnd > segmentStart) {
            segments.push_back(appointmentOf(event, segmentStart, segmentEnd));
        }
        // Equality stops too: an event ending exactly at midnight has no piece on the next day.
        if (end <= nextMidnight) {
            break;
        }
        segmentStart = nextMidnight;
    }
    return segments;
}

std::vector<CalendarAppointment> previewAppointments(const QList<EventCalendarUiModel>& events,
                                                     const QList<EventCalendarUiModel>& drafts) {
    std::vector<CalendarAppointment> appointments;
    // Drafts come after the events, so their pieces stand last in the result.
    for (const QList<EventCalendarUiModel>* list : {&events, &drafts}) {
        for (const EventCalendarUiModel& event : *list) {
            std::vector<CalendarAppointment> segments = toDaySegments(event);
            appointments.insert(appointments.end(), std::make_move_iterator(segments.begin()),
                                std::make_move_iterator(segments.end()));
        }
    }
    return appointments;
}

PreviewTileContent previewTileContent(const CalendarAppointment& segment, int height,
                                      const QString& localeName) {
    PreviewTileContent content;
    const EventCalendarUiModel& model = segment.model;
    if (!model.isAllDay) {
        const QDateTime modelStart = model.start.toLocalTime();
        const QDateTime modelEnd = model.end.toLocalTime();
        // Compared with the whole event's start: a later day's piece starts at midnight and so
        // gets an arrow in front.
        const bool startsHere = segment.start == modelStart;
        // A piece cut at 23:59:59 ends an event that ends at midnight.
        const bool endsHere = segment.end.msecsTo(modelEnd) <= 1000;
        const QString from = CalendarDateFormat::format(modelStart, u"jm", localeName);
        const QString to = CalendarDateFormat::format(modelEnd, u"jm", localeName);
        if (startsHere && endsHere) {
            content.timeLabel = from + QStringLiteral(" – ") + to;
        } else if (startsHere) {
            content.timeLabel = from + QStringLiteral(" →");
        } else if (endsHere) {
            content.timeLabel = QStringLiteral("→ ") + to;
        } else {
            content.timeLabel = QStringLiteral("→");
        }
    }
    // The lines appear as the tile grows: at 60 px the time and the location fit, but not the
    // description. A missing or empty text never claims its line.
    content.showsTime = height >= 32 && !content.timeLabel.isEmpty();
    content.showsLocation = height >= 56 && model.location && !model.location->isEmpty();
    content.showsDescription = height >= 78 && model.description && !model.description->isEmpty();
    return content;
}

CalendarDaySpan daySpanOf(const CalendarAppointment& appointment) {
    const QDate from = appointment.start.date();
    QDate to = appointment.end.isValid() ? appointment.end.date() : from;
    // From 10 May 22:00 to 11 May 00:00 covers 10 May only. The first test keeps an appointment
    // that starts and ends at the same midnight on its day.
    if (to > from && appointment.end.time() == QTime(0, 0)) {
        to = to.addDays(-1);
    }
    // An end before the start would give a backward span; the later of the two dates keeps it at
    // one day.
    return {from, std::max(to, from)};
}
