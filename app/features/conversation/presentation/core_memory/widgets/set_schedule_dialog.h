#pragma once

#include "common_widget/dialogs/dialog_frame.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <memory>
#include <optional>

class CommonButton;
class CommonOutlinedButton;
class ProviderContainer;
class ProviderSubscription;
class QCalendarWidget;
class QLabel;

// What the member changed in an open schedule dialog; none at first.
struct ScheduleDraft {
    std::optional<QDate> date;
    std::optional<QTime> time;

    bool operator==(const ScheduleDraft&) const = default;
};

// The release moment of an announcement: a month calendar, the hour and minute boxes, AM/PM
// and "Set". It changes nothing itself; show() gives the chosen local moment.
class SetScheduleDialog : public DialogFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kCalendarHeight = 300;

    SetScheduleDialog(ProviderContainer& container, std::optional<QDateTime> initialDateTime,
                      QWidget* parent = nullptr);
    ~SetScheduleDialog() override;

    // The chosen moment (seconds 0), or none when closed any other way than by "Set".
    static QCoro::Task<std::optional<QDateTime>>
    show(QWidget* context, ProviderContainer& container,
         std::optional<QDateTime> initialDateTime = std::nullopt);

    // The draft over the initial value or now; a day before today becomes today.
    QDate effectiveDate() const;
    QTime effectiveTime() const;
    QDateTime chosenMoment() const;

    // The calendar's first and last selectable days.
    QDate firstDay() const;
    QDate lastDay() const;

    void pickDay(const QDate& day);
    // After the time picker: the dialog may have closed meanwhile.
    void pickTime(const QTime& time);
    // Nothing when the time already lies in that half of the day.
    void setPeriod(bool pm);

    QCalendarWidget* calendar() const { return calendar_; }
    QLabel* hourBox() const { return hour_; }
    QLabel* minuteBox() const { return minute_; }
    QLabel* amSegment() const { return am_; }
    QLabel* pmSegment() const { return pm_; }
    bool pmActive() const { return effectiveTime().hour() >= 12; }
    CommonOutlinedButton* cancelButton() const { return cancel_; }
    CommonButton* setButton() const { return set_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScheduleDraft draft() const;
    void storeDraft(const QDate& date, const QTime& time);
    void refresh();
    QCoro::Task<void> openTimePicker();

    ProviderContainer& container_;
    std::optional<QDateTime> initial_;
    std::unique_ptr<ProviderSubscription> watching_;
    QCalendarWidget* calendar_;
    QLabel* hour_;
    QLabel* minute_;
    QLabel* am_;
    QLabel* pm_;
    CommonOutlinedButton* cancel_;
    CommonButton* set_;
};
