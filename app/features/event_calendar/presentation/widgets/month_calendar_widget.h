#pragma once

#include "features/event_calendar/presentation/providers/event_calendar_ui_model.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

class CalendarController;
class MonthCalendarHeader;
class MonthCalendarView;
class QScrollArea;
class TimeSource;
class WeekdayHeaderRow;

// The month grid: the header and a 12 gap (when `showHeader`), the weekday row, then the
// painted month in the remaining height, or at exactly 512 (compact) / 500 inside a vertical
// scroll when less is given. Keeps nothing of its own: taps and paging go to the callbacks.
class MonthCalendarWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int compactMinHeight = 512;
    static constexpr int regularMinHeight = 500;

    struct Callbacks {
        std::function<void(QDate)> onDateTap;
        std::function<void()> onToday;
        std::function<void()> onPrevious;
        std::function<void()> onNext;
        // The first day of the month now in view.
        std::function<void(QDate)> onVisibleMonthChanged;
        // Optional: without it, taps on events are reported as date taps only.
        std::function<void(const EventCalendarUiModel&)> onEventTap;
    };

    MonthCalendarWidget(CalendarController& controller, TimeSource& time, QDate shownMonth,
                        bool isCompact, bool showHeader, Callbacks callbacks,
                        QWidget* parent = nullptr);

    void setEvents(const QList<EventCalendarUiModel>& events);
    void setShownMonth(QDate month);

    bool isCompact() const { return compact_; }
    // Null without `showHeader`.
    MonthCalendarHeader* header() const { return header_; }
    WeekdayHeaderRow* weekdayRow() const { return weekdays_; }
    MonthCalendarView* view() const { return view_; }
    QScrollArea* body() const { return body_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitView();
    void reportVisible(const QList<QDate>& dates);

    CalendarController& controller_;
    bool compact_;
    Callbacks callbacks_;
    MonthCalendarHeader* header_ = nullptr;
    WeekdayHeaderRow* weekdays_;
    QScrollArea* body_;
    MonthCalendarView* view_;
};
