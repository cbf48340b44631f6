#pragma once

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QWidget>

#include <optional>

class QCalendarWidget;
class QPushButton;

// The calendar dialog that date fields and date filters open.
class CustomDatePickerDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 450;
    static constexpr int kMaxHeight = 500;

    CustomDatePickerDialog(QDate initial, QDate first, QDate last, int height,
                           QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return calendar_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* confirmButton() const { return confirm_; }

signals:
    void chosen(QDate date);
    void cancelled();

private:
    QCalendarWidget* calendar_;
    QPushButton* cancel_;
    QPushButton* confirm_;
};

// Opens the dialog over `context`'s navigator and gives the chosen date, or
// nothing when the user cancels or dismisses it. `minDate` bounds the first
// day (callers pass the start of a range when picking its end); otherwise
// the first day is 1 January 1920, or today without `allowBackDate`. The last
// day is 1 January 2101, or today without `allowFrontDate`.
QCoro::Task<std::optional<QDate>> showCustomDatePicker(QWidget* context,
                                                       std::optional<QDateTime> date = {},
                                                       std::optional<QDateTime> minDate = {},
                                                       bool allowBackDate = true,
                                                       bool allowFrontDate = true);
