#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

// The phone's week strip: the seven days of the focus date's week from Sunday, each "EEE" in
// upper case (11) over the day number in a 26-px circle, the focus day filled in the brand
// colour; a tap reports the day. A border line closes it.
class CalendarWeekStrip : public QWidget {
    Q_OBJECT
public:
    CalendarWeekStrip(QDate focusDate, std::function<void(QDate)> onDateChanged,
                      QWidget* parent = nullptr);

    void setFocusDate(QDate date);
    QDate day(int index) const { return sunday_.addDays(index); }
    int focusIndex() const { return int(sunday_.daysTo(focus_)); }
    QRect dayRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QDate focus_;
    QDate sunday_;
    std::function<void(QDate)> onDateChanged_;
};
