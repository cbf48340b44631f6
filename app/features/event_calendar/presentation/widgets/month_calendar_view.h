#pragma once

#include "common_widget/calendar/painted_calendar_items.h"
#include "features/event_calendar/presentation/widgets/calendar_appointment.h"
#include "features/event_calendar/presentation/widgets/event_time_slot_view.h"

#include <QDate>
#include <QPoint>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class CalendarController;
class TimeSource;

// The month grid's body, painted: six weeks from Sunday with the neighbouring months' days,
// today filled, the selected day in a dotted outline, and each day's first events as bars
// across the cell (an event that has ended as an outline at 45 %). A horizontal swipe moves a
// month. Follows its controller's display date and selected date.
class MonthCalendarView : public QWidget, public PaintedCalendarItems {
    Q_OBJECT
public:
    static constexpr int dayCount = 42;
    static constexpr int barHeight = 16;
    static constexpr int barGap = 2;
    static constexpr int barsTop = 30;

    MonthCalendarView(CalendarController& controller, TimeSource& time, QWidget* parent = nullptr);

    void setAppointments(std::vector<CalendarAppointment> appointments);
    // At most this many bars a day.
    void setMaxBars(int bars);
    int maxBars() const { return maxBars_; }
    // A tap: its date, and the appointment of the bar under it, if any.
    void setOnTap(std::function<void(QDate, const CalendarAppointment*)> callback);
    // Called with the visible dates whenever the shown month changes.
    void setOnViewChanged(std::function<void(const QList<QDate>&)> callback);

    QDate shownMonth() const { return month_; }
    QList<QDate> visibleDates() const;
    // A month forward (+1) or back (−1), as a swipe does.
    void page(int direction);

    QRect cellRect(QDate date) const;
    // The bars drawn on a day, and each one's box and appointment.
    int barCount(QDate date) const;
    QRect barRect(QDate date, int bar) const;
    const CalendarAppointment& barAppointment(QDate date, int bar) const;
    // Whether a bar is drawn as an ended event's outline.
    bool isEndedBar(QDate date, int bar) const;
    int layoutCount() const { return layoutCount_; }

    int shownItemCount() const override;
    bool shownItem(int slot, PaintedCalendarItem* item, QRect* box) const override;
    void pressShownItem(int slot) override;
    QWidget* paintedOn() const override { return const_cast<MonthCalendarView*>(this); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void followController();
    void layOut();
    int dayIndex(QDate date) const;
    QRect cellRectAt(int index) const;
    QRect barRectAt(int index, int bar) const;
    int shownBars(int index) const;
    // (day, bar) of every drawn bar, day by day.
    std::vector<std::pair<int, int>> drawnBars() const;

    CalendarController& controller_;
    TimeSource& time_;
    std::vector<CalendarAppointment> appointments_;
    std::function<void(QDate, const CalendarAppointment*)> onTap_;
    std::function<void(const QList<QDate>&)> onViewChanged_;
    QDate month_;
    QDate first_;
    int maxBars_ = 2;
    // The appointments of each visible day, in the given order.
    std::array<std::vector<int>, dayCount> days_;
    std::array<TileTextLines, dayCount> barTexts_;
    int layoutCount_ = 0;
    QPoint pressPos_;
    bool pressed_ = false;
    bool swiping_ = false;
    int wheelX_ = 0;
};
