#pragma once

#include <QAbstractButton>
#include <QDate>
#include <QWidget>

class MeetingMinuteCalendarPanel;
class ProviderContainer;
class QLabel;
class QVariantAnimation;

// One day of the mini calendar, 32 × 28: selected (primary fill, bold), of the shown month,
// or of a neighbouring month (muted). The fill moves over 200 ms.
class DayCell : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { selected, inMonth, outside };

    explicit DayCell(QWidget* parent = nullptr);

    void setDay(QDate date, Look look, bool animate);
    QDate date() const { return date_; }
    Look look() const { return look_; }
    QColor fillColor() const;

    QSize sizeHint() const override { return QSize(32, 28); }

signals:
    // An arrow key on the focused day: move the keyboard by that many days.
    void moveRequested(int days);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Arrows move the keyboard through the days, Enter and Space pick the focused day.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QDate date_;
    Look look_ = Look::inMonth;
    qreal fill_ = 0;
    QVariantAnimation* animation_;
};

// The month grid in which the user picks a day: the month with its arrows, the weekday
// captions and four to six week rows starting on Monday.
class MeetingMinuteMiniCalendar : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteMiniCalendar(ProviderContainer& container, QWidget* parent = nullptr);

    // Rows of the grid for a month (its first day): ceil((days + weekday of the 1st − 1) / 7).
    static int weekRows(QDate month);
    // Monday first, from the reference Monday 1 January 2024, in the default locale.
    static QStringList weekdayCaptions();

    int shownRows() const { return rows_; }
    QString monthText() const;
    // The cells of the shown rows, row by row.
    QList<DayCell*> cells() const;
    QWidget* previousButton() const { return previous_; }
    QWidget* nextButton() const { return next_; }
    // How often the grid was laid out for a month.
    int gridBuilds() const { return gridBuilds_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showMonth(QDate selected, QDate month);
    void retranslate();
    // The keyboard on the day `days` from the focused one; the grid pages to its month.
    void moveFocus(DayCell* from, int days);
    // The one day Tab stops on: the focused one, else the selected one, else the first.
    void setTabStop(DayCell* cell);

    ProviderContainer& container_;
    MeetingMinuteCalendarPanel* panel_;
    QLabel* month_;
    QWidget* previous_;
    QWidget* next_;
    QList<QLabel*> captions_;
    QList<DayCell*> cells_;
    QList<QWidget*> rowWidgets_;
    QDate selected_;
    QDate visibleMonth_;
    int rows_ = 0;
    int gridBuilds_ = 0;
};
