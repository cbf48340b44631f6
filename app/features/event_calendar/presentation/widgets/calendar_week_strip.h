#pragma once

#include "common_widget/calendar/painted_calendar_items.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

// The phone's week strip: the seven days of the focus date's week from Sunday, each "EEE" in
// upper case (11) over the day number in a 26-px circle, the focus day filled in the brand
// colour; a tap reports the day. A border line closes it. Screen readers see the seven days as
// push buttons named by their date; Left and Right move the focus day, Home and End go to the
// week's ends.
class CalendarWeekStrip : public QWidget, public PaintedCalendarItems {
    Q_OBJECT
public:
    CalendarWeekStrip(QDate focusDate, std::function<void(QDate)> onDateChanged,
                      QWidget* parent = nullptr);

    void setFocusDate(QDate date);
    QDate day(int index) const { return sunday_.addDays(index); }
    int focusIndex() const { return int(sunday_.daysTo(focus_)); }
    QRect dayRect(int index) const;

    int shownItemCount() const override { return 7; }
    bool shownItem(int slot, PaintedCalendarItem* item, QRect* box) const override;
    void pressShownItem(int slot) override;
    QWidget* paintedOn() const override { return const_cast<CalendarWeekStrip*>(this); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QDate focus_;
    QDate sunday_;
    std::function<void(QDate)> onDateChanged_;
};
