#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class CalendarButton;
class ElidedLabel;

// The month grid's header: previous and next, "Today", the month's title and the "Month"
// box, which does nothing. Arrows 36 wide (32 compact), the title 22 (15 compact).
class MonthCalendarHeader : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onPrevious;
        std::function<void()> onNext;
        std::function<void()> onToday;
    };

    MonthCalendarHeader(QDate shownMonth, bool isCompact, Callbacks callbacks,
                        QWidget* parent = nullptr);

    void setShownMonth(QDate month);
    QString titleText() const;
    CalendarButton* previousButton() const { return previous_; }
    CalendarButton* nextButton() const { return next_; }
    CalendarButton* todayButton() const { return today_; }
    CalendarButton* monthBox() const { return monthBox_; }
    ElidedLabel* title() const { return title_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QDate month_;
    bool compact_;
    Callbacks callbacks_;
    CalendarButton* previous_;
    CalendarButton* next_;
    CalendarButton* today_;
    ElidedLabel* title_;
    CalendarButton* monthBox_;
};
