#pragma once

#include <QDate>
#include <QWidget>

// The days of one month in seven columns from Sunday: leading empty cells,
// then one cell per day. Past days are faded and cannot be picked; the
// selected day is filled in the brand blue. Cells are 1.1 times as wide as
// high, 4 px apart.
class ScheduleCalendarGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 4;
    static constexpr qreal kCellAspect = 1.1;

    explicit ScheduleCalendarGrid(QWidget* parent = nullptr);

    // `month` is the first day of the month shown.
    void setMonth(QDate month, QDate today, QDate selected);
    QDate month() const { return month_; }

    // Empty cells before day 1: its weekday (Monday 1 … Sunday 7) mod 7.
    static int leadingCells(QDate firstOfMonth);

    // The cell of `day` (1-based) of the shown month.
    QRect dayRect(int day) const;
    // 0 where no day is.
    int dayAt(const QPoint& pos) const;
    bool isPast(int day) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void dayTapped(QDate day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qreal cellWidth(int width) const;
    int rows() const;

    QDate month_;
    QDate today_;
    QDate selected_;
};
