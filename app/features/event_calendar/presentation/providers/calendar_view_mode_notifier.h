#pragma once

#include "features/event_calendar/domain/entities/event_calendar_enums.h"
#include "framework/state/notifier.h"

// The mobile page's view; the month view until the view-mode sheet picks another.
class CalendarViewModeNotifier : public Notifier<CalendarViewMode> {
public:
    void set(CalendarViewMode mode) { setState(mode); }

protected:
    CalendarViewMode build(Ref&) override { return CalendarViewMode::monthly; }
};
