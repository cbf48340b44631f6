#pragma once

#include <QAbstractButton>
#include <QCoroTask>
#include <QDate>

#include <functional>
#include <optional>

// A date of the ledger filter: the date as "dd MMM yyyy" or the hint, a clear cross while a
// date is set, and the calendar icon. A click opens the picker from `earliest` on; a click on
// the cross only clears.
class DepositDateField : public QAbstractButton {
    Q_OBJECT
public:
    DepositDateField(QString hint, std::optional<QDate> date,
                     std::function<void(const QDate&)> onPick, std::function<void()> onClear,
                     std::optional<QDate> earliest, QWidget* parent = nullptr);

    void setDate(std::optional<QDate> date);
    void setEarliest(std::optional<QDate> earliest) { earliest_ = earliest; }
    void setHint(const QString& hint);
    // The calendar mark at the right ("assets/svgs/calendar_date.svg", 20 px, unless another
    // ledger draws its own).
    void setCalendarIcon(const QString& path, int size);
    std::optional<QDate> date() const { return date_; }
    std::optional<QDate> earliest() const { return earliest_; }
    // The date or the hint.
    QString shownText() const;
    // Where the clear cross is drawn and hit; empty without a date.
    QRect clearRect() const;
    QCoro::Task<void> openPicker();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshName();

    QString hint_;
    std::optional<QDate> date_;
    std::function<void(const QDate&)> onPick_;
    std::function<void()> onClear_;
    std::optional<QDate> earliest_;
    QString calendarIcon_ = QStringLiteral("assets/svgs/calendar_date.svg");
    int calendarSize_ = 20;
};
