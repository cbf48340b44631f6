/*
 * Declares a sheet that keeps four choices as plain members: an optional date, an optional time, a
 * repeat type and seven weekday flags. Setters change the choices, const getters read them, and
 * further getters hand out the child widgets. An empty optional stands for a date or time that has
 * not been chosen.
 */
#pragma once

#include "features/event_calendar/domain/entities/event_calendar_enums.h"

#include <QDate>
#include <QList>
#include <QTime>
#include <QWidget>

#include <array>
#include <optional>

class CommonButton;
class CommonCheckBox;
class CommonDatePicker;
class CommonOutlinedButton;
class CommonSelectDropdown;
class CommonTimePicker;
class InkIconButton;
class QLabel;
class QVBoxLayout;

// The note editor's "Reminder Setup": a date, a time and how it repeats, with weekdays for a
// custom repetition. The choices live only while the sheet is open; every way of closing it
// discards them, and nothing is stored, sent or handed back.
class ReminderSetupSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 600;

    explicit ReminderSetupSideSheet(bool isMobile, QWidget* parent = nullptr);
    ~ReminderSetupSideSheet() override;

    // Takes an optional, so std::nullopt is a valid argument and leaves the sheet without a date;
    // setTime() has the same form.
    void setDate(std::optional<QDate> date);
    void setTime(std::optional<QTime> time);
    void setRepeat(RepeatType repeat);
    void toggleDay(int index);

    // Returns a reference into the sheet, so a caller that needs the value after the sheet is gone
    // must copy it first.
    const std::optional<QDate>& date() const { return date_; }
    const std::optional<QTime>& time() const { return time_; }
    RepeatType repeat() const { return repeat_; }
    // Sunday first.
    const std::array<bool, 7>& weekdays() const { return weekdays_; }

    CommonDatePicker* dateField() const { return dateField_; }
    CommonTimePicker* timeField() const { return timeField_; }
    CommonSelectDropdown* repeatDropdown() const { return repeatDropdown_; }
    QWidget* weekdayList() const { return days_; }
    QList<CommonCheckBox*> dayBoxes() const { return dayBoxes_; }
    CommonOutlinedButton* cancelButton() const { return cancel_; }
    CommonButton* saveButton() const { return save_; }
    InkIconButton* closeButton() const { return close_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void retranslate();

    bool isMobile_;
    std::optional<QDate> date_;
    std::optional<QTime> time_;
    RepeatType repeat_ = RepeatType::doesNotRepeat;
    // Index 0 is Sunday and index 6 Saturday, so the starting set is Monday to Friday: entries 1
    // to 5 are true, both ends false.
    std::array<bool, 7> weekdays_{false, true, true, true, true, true, false};
    QLabel* title_ = nullptr;
    InkIconButton* close_ = nullptr;
    CommonDatePicker* dateField_ = nullptr;
    CommonTimePicker* timeField_ = nullptr;
    CommonSelectDropdown* repeatDropdown_ = nullptr;
    QWidget* days_ = nullptr;
    QList<CommonCheckBox*> dayBoxes_;
    QList<QLabel*> dayLabels_;
    QWidget* buttons_ = nullptr;
    CommonOutlinedButton* cancel_ = nullptr;
    CommonButton* save_ = nullptr;
};
