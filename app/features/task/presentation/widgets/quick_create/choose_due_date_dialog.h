#pragma once

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QWidget>

#include <optional>

class QCalendarWidget;

// Opens the due-date dialog; completes with the picked day, or nothing when it was closed.
QCoro::Task<std::optional<QDate>> showChooseDueDateDialog(QWidget* context,
                                                          std::optional<QDateTime> current);

// A month calendar from today to 1 January 2101; a pick closes the dialog at once.
class ChooseDueDateDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 290;
    static constexpr int kCalendarHeight = 300;

    // Opens on `current`, or on today when none is given or it lies before today.
    ChooseDueDateDialog(std::optional<QDateTime> current, QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return calendar_; }
    static QDate lastDate() { return QDate(2101, 1, 1); }

signals:
    void picked(QDate day);
    void closeAsked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCalendarWidget* calendar_;
};
