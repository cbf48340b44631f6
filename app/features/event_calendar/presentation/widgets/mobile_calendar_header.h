#pragma once

#include "features/event_calendar/domain/entities/event_calendar_enums.h"

#include <QDate>
#include <QWidget>

#include <functional>

class CalendarButton;

// The phone calendar's header row, with a border line under it: the menu, the month "MMMM"
// and the year "yyyy" each with a small chevron, and the icon of the current view mode.
class MobileCalendarHeader : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onMenu;
        std::function<void()> onViewMode;
        std::function<void()> onMonthLabel;
        std::function<void()> onYearLabel;
    };

    MobileCalendarHeader(QDate date, CalendarViewMode mode, Callbacks callbacks,
                         QWidget* parent = nullptr);

    void setDate(QDate date);
    void setMode(CalendarViewMode mode);
    static QString modeIcon(CalendarViewMode mode);

    CalendarButton* menuButton() const { return menu_; }
    CalendarButton* monthButton() const { return month_; }
    CalendarButton* yearButton() const { return year_; }
    CalendarButton* modeButton() const { return mode_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QDate date_;
    Callbacks callbacks_;
    CalendarButton* menu_;
    CalendarButton* month_;
    CalendarButton* year_;
    CalendarButton* mode_;
};
