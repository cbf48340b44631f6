#pragma once

#include <QDate>
#include <QWidget>

class DatePill;
class TimeSource;

// A day between the messages: a divider on each side of the day's pill, 16 px above and
// below.
class DateSeparator : public QWidget {
    Q_OBJECT
public:
    DateSeparator(TimeSource& time, const QDate& day, QWidget* parent = nullptr);

    void setDay(const QDate& day);
    const QDate& day() const;
    // The pill's text as shown now.
    QString label() const;
    DatePill* pill() const { return pill_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placePill();

    DatePill* pill_;
};
