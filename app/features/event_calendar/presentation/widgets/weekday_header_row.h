#pragma once

#include <QStringList>
#include <QWidget>

class TimeSource;

// The month grid's row of weekday names: the seven days of the current week from its Sunday,
// each the narrowest name in upper case; today's weekday in the accent colour, 15 bold, the
// others secondary, 13 medium.
class WeekdayHeaderRow : public QWidget {
    Q_OBJECT
public:
    explicit WeekdayHeaderRow(TimeSource& time, QWidget* parent = nullptr);

    QStringList columnTexts() const;
    // The column of today's weekday.
    int highlightedColumn() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TimeSource& time_;
};
