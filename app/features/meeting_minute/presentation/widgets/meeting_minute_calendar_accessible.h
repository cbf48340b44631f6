#pragma once

#include "common_widget/calendar/painted_calendar_items.h"

struct MeetingMinute;
class QRect;
class QWidget;

// A calendar view that paints its minutes itself: its items on screen are the minutes, each
// named by its title and described by its date and time, whose press opens it as a tap does.
class CalendarPaintedMinutes : public PaintedCalendarItems {
public:
    // The `slot`-th minute on screen, or null when there are fewer now; `box` gets its
    // rectangle in the coordinates of `paintedOn`.
    virtual const MeetingMinute* shownMinute(int slot, QRect* box) const = 0;
    virtual int shownMinuteCount() const = 0;
    virtual void openShownMinute(int slot) = 0;

    int shownItemCount() const final { return shownMinuteCount(); }
    bool shownItem(int slot, PaintedCalendarItem* item, QRect* box) const final;
    void pressShownItem(int slot) final { openShownMinute(slot); }
};

// Registers the description of every `CalendarPaintedMinutes` widget (a Q_OBJECT class).
// Process-wide; repeated calls do nothing.
void installCalendarMinutesAccessible();

// The detail panel's tab pills, as screen readers see them: page tabs, selected while
// current, whose press picks them as a click does; and the mini calendar's days, named by their
// whole date and selected while picked. Process-wide; repeated calls do nothing.
void installMeetingMinuteTabsAccessible();
