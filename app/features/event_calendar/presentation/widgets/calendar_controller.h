#pragma once

#include <QDate>
#include <QObject>

// What a calendar view shows and marks: the date it displays (its month, week or day) and the
// selected date. The owner moves it; the view follows, and a view moved by the user (a swipe)
// moves it too.
class CalendarController : public QObject {
    Q_OBJECT
public:
    explicit CalendarController(QDate displayDate, QObject* parent = nullptr)
        : QObject(parent), displayDate_(displayDate), selectedDate_(displayDate) {}

    QDate displayDate() const { return displayDate_; }
    QDate selectedDate() const { return selectedDate_; }

    void setDisplayDate(QDate date) {
        if (date.isValid() && date != displayDate_) {
            displayDate_ = date;
            emit displayDateChanged(date);
        }
    }
    void setSelectedDate(QDate date) {
        if (date != selectedDate_) {
            selectedDate_ = date;
            emit selectedDateChanged(date);
        }
    }

signals:
    void displayDateChanged(QDate date);
    void selectedDateChanged(QDate date);

private:
    QDate displayDate_;
    QDate selectedDate_;
};
