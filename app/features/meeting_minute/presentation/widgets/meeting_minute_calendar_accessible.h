#pragma once

struct MeetingMinute;
class QRect;
class QWidget;

// A calendar view that paints its minutes itself. Screen readers (and the end-to-end
// scenarios) see it as a list of the minutes on screen, each a button named by the title,
// described by its date and time, whose press opens it as a tap does.
class CalendarPaintedMinutes {
public:
    virtual ~CalendarPaintedMinutes() = default;

    // How many minutes are on screen now.
    virtual int shownMinuteCount() const = 0;
    // The `slot`-th minute on screen, or null when there are fewer now; `box` gets its
    // rectangle in the coordinates of `paintedOn`.
    virtual const MeetingMinute* shownMinute(int slot, QRect* box) const = 0;
    virtual void openShownMinute(int slot) = 0;
    // The widget the minutes are painted on (a scroll area's viewport).
    virtual QWidget* paintedOn() const = 0;
};

// Registers the description of every `CalendarPaintedMinutes` widget (a Q_OBJECT class).
// Process-wide; repeated calls do nothing.
void installCalendarMinutesAccessible();

// The detail panel's tab pills, as screen readers see them: page tabs, selected while
// current, whose press picks them as a click does; and the mini calendar's days, named by their
// whole date and selected while picked. Process-wide; repeated calls do nothing.
void installMeetingMinuteTabsAccessible();
