#pragma once

#include "common_widget/pickers/time_picker_entry_mode.h"

#include <QTime>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TimePickerDial;

// The time picker dialog: hour and minute (with AM/PM on the 12-hour clock),
// picked on a dial or typed, in the brand's colours. Its own labels are
// English whatever the interface language.
class TimePickerDialog : public QWidget {
    Q_OBJECT
public:
    TimePickerDialog(QTime initial, TimePickerEntryMode entryMode, const QString& helpText,
                     bool use24HourFormat, QWidget* parent = nullptr);

    QTime time() const { return QTime(hour_, minute_); }
    TimePickerEntryMode entryMode() const { return mode_; }
    void setEntryMode(TimePickerEntryMode mode);
    bool use24HourFormat() const { return use24Hour_; }
    bool isPm() const { return hour_ >= 12; }
    // Which part the dial edits.
    bool selectingHour() const { return selectingHour_; }

    TimePickerDial* dial() const { return dial_; }
    QPushButton* hourSegment() const { return hourSegment_; }
    QPushButton* minuteSegment() const { return minuteSegment_; }
    QLineEdit* hourField() const { return hourField_; }
    QLineEdit* minuteField() const { return minuteField_; }
    // Null on the 24-hour clock.
    QPushButton* amButton() const { return am_; }
    QPushButton* pmButton() const { return pm_; }
    QPushButton* modeButton() const { return modeButton_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* confirmButton() const { return confirm_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* errorLabel() const { return error_; }

signals:
    void chosen(QTime time);
    void cancelled();

private:
    void selectHour(bool hour);
    void setPm(bool pm);
    void onDial(int value, bool finished);
    // Reads the typed fields; false (with the error shown) when they are not a time.
    bool readFields();
    void confirm();
    void refresh();
    void applyTheme();

    int hour_ = 0;
    int minute_ = 0;
    TimePickerEntryMode mode_;
    QString helpText_;
    bool use24Hour_;
    bool selectingHour_ = true;

    QLabel* title_ = nullptr;
    QStackedWidget* segments_ = nullptr;
    QPushButton* hourSegment_ = nullptr;
    QPushButton* minuteSegment_ = nullptr;
    QLineEdit* hourField_ = nullptr;
    QLineEdit* minuteField_ = nullptr;
    QPushButton* am_ = nullptr;
    QPushButton* pm_ = nullptr;
    TimePickerDial* dial_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* modeButton_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* confirm_ = nullptr;
};
