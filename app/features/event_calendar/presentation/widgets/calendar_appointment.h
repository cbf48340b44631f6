#pragma once

#include "features/event_calendar/presentation/providers/event_calendar_ui_model.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

// One appointment a calendar view draws, made from an event (or a day's piece of one); it
// keeps the model it came from, so that a tap reports the model.
struct CalendarAppointment {
    QDateTime start;
    QDateTime end;
    QString subject;
    QColor color;
    bool isAllDay = false;
    EventCalendarUiModel model;
};

// The first and last day an appointment covers: an end at midnight does not reach the next
// day, and a missing or earlier end gives its start day.
struct CalendarDaySpan {
    QDate first;
    QDate last;
};
CalendarDaySpan daySpanOf(const CalendarAppointment& appointment);

// The day/week panel's appointments are the events as they are, uncut.
using PanelAppointment = CalendarAppointment;

// The given events, in their order, one appointment each (the month grid's and the day/week
// panel's data sources).
std::vector<CalendarAppointment> appointmentsOf(const QList<EventCalendarUiModel>& events);

// The event cut at local midnights: an all-day event is one all-day appointment; a timed one
// a piece per day, the last second of a day ending a piece that runs on; an event whose end is
// not after its start gives nothing.
std::vector<CalendarAppointment> toDaySegments(const EventCalendarUiModel& event);

// The preview's appointments: every event, then every draft, each cut into day segments.
std::vector<CalendarAppointment> previewAppointments(const QList<EventCalendarUiModel>& events,
                                                     const QList<EventCalendarUiModel>& drafts);

// What a preview tile shows at a height, its lines top to bottom.
struct PreviewTileContent {
    // Empty for an all-day segment.
    QString timeLabel;
    bool showsTime = false;
    bool showsLocation = false;
    bool showsDescription = false;
};

// The time label of a preview segment in `localeName`'s short clock time: "start – end" for
// a whole event, "start →" where it runs on, "→ end" where it began earlier, "→" for a day in
// the middle; and which lines fit into `height` (32, 56 and 78 px).
PreviewTileContent previewTileContent(const CalendarAppointment& segment, int height,
                                      const QString& localeName);
