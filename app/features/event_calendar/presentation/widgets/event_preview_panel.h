#pragma once

#include "features/event_calendar/presentation/providers/event_calendar_ui_model.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class CalendarButton;
class CalendarController;
class EventTimeSlotView;
class QHBoxLayout;
class QVBoxLayout;
class TimeSource;

struct EventPreviewInputs {
    // The draft's start date, and its end date (or the start date).
    QDate rangeStart;
    QDate rangeEnd;
    // The calendar's events, without the one being edited.
    QList<EventCalendarUiModel> events;
    // Opens the start-date picker; none: the chip does nothing.
    std::function<void()> onDateTap;
    // The draft's preview: empty or one event.
    QList<EventCalendarUiModel> draftEvents;
};

// The day, or the days, a draft covers, with the draft drawn among the loaded events: the
// title "Preview", the date chip, the pager chevrons when the range spans days, and a one-day
// time-slot view limited to the range (50-px hours from the current hour on today), every event
// cut at midnights into tiles that show as much as their height allows.
class EventPreviewPanel : public QWidget {
    Q_OBJECT
public:
    EventPreviewPanel(TimeSource& time, EventPreviewInputs inputs, QWidget* parent = nullptr);
    ~EventPreviewPanel() override;

    // A new range builds the calendar anew; the same range only takes the new events.
    void setInputs(EventPreviewInputs inputs);

    // "MMM d", "MMM d – d" / "MMM d – MMM d" when spanning, "Today, MMM d" for today alone.
    static QString chipText(QDate start, QDate end, QDate today, const QString& localeName,
                            const QString& todayPrefix);
    // The hour the calendar opens at.
    static int previewStartHour(QDate start, QDate end, const QDateTime& now);
    bool spansDays() const;
    // What the calendar is keyed by: the ISO texts of the range joined by "_".
    QString calendarKey() const;

    EventTimeSlotView* calendar() const { return calendar_; }
    CalendarController& controller() const { return *controller_; }
    CalendarButton* dateChip() const { return chip_; }
    // Null when the range is one day.
    CalendarButton* backChevron() const { return back_; }
    CalendarButton* forwardChevron() const { return forward_; }
    // How often the calendar was built.
    int calendarBuilds() const { return builds_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildCalendar();
    void updateTitleRow();
    void updateAppointments();

    TimeSource& time_;
    EventPreviewInputs inputs_;
    std::unique_ptr<CalendarController> controller_;
    QVBoxLayout* column_;
    QHBoxLayout* titleRow_;
    CalendarButton* chip_;
    CalendarButton* back_ = nullptr;
    CalendarButton* forward_ = nullptr;
    EventTimeSlotView* calendar_ = nullptr;
    QString key_;
    int builds_ = 0;
};
