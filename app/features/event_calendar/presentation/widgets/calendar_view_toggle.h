#pragma once

#include <QWidget>

#include <functional>

class CalendarButton;

// The desktop panel's "Day" / "Week" segments: the active one filled (0xFFEEEEEE light, the
// divider colour dark) and semibold. A tap always reports, true for Day, also when active.
class CalendarViewToggle : public QWidget {
    Q_OBJECT
public:
    CalendarViewToggle(bool isDayView, std::function<void(bool)> onToggleView,
                       QWidget* parent = nullptr);

    void setDayView(bool isDayView);
    bool isDayView() const { return dayView_; }
    CalendarButton* dayButton() const { return day_; }
    CalendarButton* weekButton() const { return week_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    bool dayView_;
    std::function<void(bool)> onToggleView_;
    CalendarButton* day_;
    CalendarButton* week_;
};
