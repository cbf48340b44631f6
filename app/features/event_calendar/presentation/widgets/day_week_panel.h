#pragma once

#include "features/event_calendar/presentation/providers/event_calendar_ui_model.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class CalendarController;
class CalendarViewToggle;
class CalendarWeekStrip;
class EventTimeSlotView;
class QLabel;
class QVBoxLayout;
class TimeSource;

struct DayWeekPanelInputs {
    // The selected date whose day or week is shown.
    QDate focusDate;
    // Desktop: one day, else a week; mobile: the week strip shows only when false.
    bool isDayView = true;
    // True for Day, false for Week.
    std::function<void(bool)> onToggleView;
    QList<EventCalendarUiModel> events;
    std::function<void(const EventCalendarUiModel&)> onEventTap;
    // The user chose or scrolled to another date.
    std::function<void(QDate)> onDateChanged;
    bool isDesktop = true;
    // Mobile only: a line under the date.
    QString caption;
};

// The calendar page's time-slot view. Desktop: a left border, the title ("EEEE, MMMM d", or
// the week from Sunday as "MMM d - d, yyyy") with the Day/Week toggle, a divider, "GMT+6:30"
// and the day or week. Mobile: the week strip (weekly), the date's sub-header and always one
// day. A swipe reports the new date once; the page's answer does not move the view again.
class DayWeekPanel : public QWidget {
    Q_OBJECT
public:
    DayWeekPanel(TimeSource& time, DayWeekPanelInputs inputs, QWidget* parent = nullptr);
    ~DayWeekPanel() override;

    void setInputs(DayWeekPanelInputs inputs);

    static QDate weekStart(QDate date);
    static QString titleText(QDate focusDate, bool isDayView, const QString& localeName);

    EventTimeSlotView* calendar() const { return calendar_; }
    CalendarController& controller() const { return *controller_; }
    // Null outside their arrangement.
    CalendarViewToggle* viewToggle() const { return toggle_; }
    CalendarWeekStrip* weekStrip() const { return weekStrip_; }
    QLabel* title() const { return title_; }
    // Whether the last date change came from the calendar itself.
    bool changeFromCalendar() const { return fromCalendar_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void onViewChanged(const QList<QDate>& dates);
    void refreshTexts();

    TimeSource& time_;
    DayWeekPanelInputs inputs_;
    std::unique_ptr<CalendarController> controller_;
    bool fromCalendar_ = false;
    // The arrangement the widgets were built for.
    bool builtDesktop_ = false;
    bool builtDayView_ = false;
    QWidget* body_ = nullptr;
    QVBoxLayout* column_;
    EventTimeSlotView* calendar_ = nullptr;
    CalendarViewToggle* toggle_ = nullptr;
    CalendarWeekStrip* weekStrip_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* caption_ = nullptr;
};
