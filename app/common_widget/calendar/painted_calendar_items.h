#pragma once

#include <QString>

class QRect;
class QWidget;

// What one painted calendar item shows a screen reader.
struct PaintedCalendarItem {
    QString name;
    QString description;
};

// A calendar view that paints its items (meetings, events) itself. Screen readers (and the
// end-to-end scenarios) see it as a list of the items on screen, each a push button named by
// its title, described by its date and time, whose press acts as a tap.
class PaintedCalendarItems {
public:
    virtual ~PaintedCalendarItems() = default;

    // How many items are on screen now.
    virtual int shownItemCount() const = 0;
    // The `slot`-th item on screen; false when there are fewer now. `box` gets its rectangle
    // in the coordinates of `paintedOn`.
    virtual bool shownItem(int slot, PaintedCalendarItem* item, QRect* box) const = 0;
    virtual void pressShownItem(int slot) = 0;
    // The widget the items are painted on (a scroll area's viewport).
    virtual QWidget* paintedOn() const = 0;
};

// Registers the description of every `PaintedCalendarItems` widget (a Q_OBJECT class that
// derives from it). Process-wide; repeated calls do nothing.
void installPaintedCalendarItemsAccessible();
