#pragma once

#include <QDate>
#include <QDateTime>
#include <QWidget>

#include <QCoroFwd>

#include <optional>

class CommonButton;
class CommonInkWell;
class CommonOutlinedButton;
class QLabel;
class QPushButton;
class ScheduleCalendarGrid;
class ScheduleTimeWheel;

// The dialog in which a user picks the local date and time something is to be
// sent: a month calendar, hour (1–12) and minute wheels with an AM/PM switch,
// "Cancel" and "Set". Only a moment strictly after the present (to the
// minute) is accepted; a refused one leaves the dialog open with a toast.
class SchedulePickerDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 380;
    static constexpr int kPadding = 20;
    static constexpr int kRowGap = 10;
    static constexpr int kTimeRowHeight = 70;
    static constexpr int kActionHeight = 44;
    static constexpr qreal kWeekendLabelOpacity = 0.55;

    explicit SchedulePickerDialog(std::optional<QDateTime> initialDateTime,
                                  QWidget* parent = nullptr);

    // Opens the dialog on `context`'s navigator (not closed by a tap outside)
    // and gives the chosen local time with zero seconds, or nothing when the
    // user cancelled.
    static QCoro::Task<std::optional<QDateTime>>
    show(QWidget* context, std::optional<QDateTime> initialDateTime = std::nullopt);

    // `now` without seconds, moved on to the next whole or half hour
    // (10:00 and 10:10 give 10:30; 10:30 and 10:45 give 11:00).
    static QDateTime nearestNextHalfHour(const QDateTime& now);
    // The hour of the 12-hour clock (1–12) and whether it is AM.
    static std::pair<int, bool> to12Hour(int hour24);
    static int to24Hour(int hour12, bool isAm);
    // The local time of `date` at the 12-hour clock time, seconds zero.
    static QDateTime composeDateTime(QDate date, int hour12, int minute, bool isAm);

    QDate visibleMonth() const { return visibleMonth_; }
    QDate selectedDate() const { return selectedDate_; }
    int hour12() const { return hour12_; }
    int minute() const { return minute_; }
    bool isAm() const { return isAm_; }
    // What "Set" would return now.
    QDateTime composedDateTime() const;

    QLabel* titleLabel() const { return title_; }
    QLabel* monthLabel() const { return monthLabel_; }
    QList<QLabel*> weekdayLabels() const { return weekdays_; }
    CommonInkWell* closeCross() const { return cross_; }
    QPushButton* previousMonthButton() const { return previous_; }
    QPushButton* nextMonthButton() const { return next_; }
    ScheduleCalendarGrid* calendar() const { return calendar_; }
    ScheduleTimeWheel* hourWheel() const { return hourWheel_; }
    ScheduleTimeWheel* minuteWheel() const { return minuteWheel_; }
    QPushButton* amButton() const { return am_; }
    QPushButton* pmButton() const { return pm_; }
    CommonOutlinedButton* cancelButton() const { return cancel_; }
    CommonButton* setButton() const { return set_; }

    QSize sizeHint() const override;

signals:
    // Closed with a valid time by "Set", with an invalid one by a cancel.
    void finished(const QDateTime& chosen);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showMonth(QDate month);
    void selectDay(QDate day);
    void setAm(bool am);
    void onSet();
    void close(const QDateTime& result);
    void refresh();
    void retranslate();

    QDate visibleMonth_;
    QDate selectedDate_;
    int hour12_ = 12;
    int minute_ = 0;
    bool isAm_ = true;

    QLabel* title_ = nullptr;
    CommonInkWell* cross_ = nullptr;
    QLabel* monthLabel_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QList<QLabel*> weekdays_;
    ScheduleCalendarGrid* calendar_ = nullptr;
    ScheduleTimeWheel* hourWheel_ = nullptr;
    ScheduleTimeWheel* minuteWheel_ = nullptr;
    QPushButton* am_ = nullptr;
    QPushButton* pm_ = nullptr;
    CommonOutlinedButton* cancel_ = nullptr;
    CommonButton* set_ = nullptr;
};
