#pragma once

#include "features/event_calendar/presentation/providers/event_calendar_ui_model.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

class CalendarButton;
class DayEventRows;
class ElidedLabel;
class QScrollArea;

// One day's events in a sheet: the date "d MMMM yyyy" (20, bold, accent) with a close cross,
// then the rows, scrolling when longer than the sheet.
class DayEventsSheet : public QWidget {
    Q_OBJECT
public:
    DayEventsSheet(QDate date, const QList<EventCalendarUiModel>& events,
                   std::function<void()> onClose,
                   std::function<void(const EventCalendarUiModel&)> onEventTap,
                   QWidget* parent = nullptr);

    ElidedLabel* title() const { return title_; }
    CalendarButton* closeButton() const { return close_; }
    DayEventRows* rows() const { return rows_; }
    QScrollArea* scroll() const { return scroll_; }

private:
    ElidedLabel* title_;
    CalendarButton* close_;
    QScrollArea* scroll_;
    DayEventRows* rows_;
    std::function<void()> onClose_;
};
