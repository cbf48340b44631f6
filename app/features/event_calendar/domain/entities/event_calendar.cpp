/*
 * Writes an event as one short line from its id and title.
 */
#include "features/event_calendar/domain/entities/event_calendar.h"

QString EventCalendar::toString() const {
    return QStringLiteral("EventCalendar(id: ") + id + QStringLiteral(", title: ") + title +
           QStringLiteral(")");
}
