#pragma once

#include <QList>
#include <QScrollArea>
#include <QStringList>

#include <functional>

class CalendarButton;

// A horizontally scrolling row of pill chips over a border line; the chosen one filled with
// 0xFF1D2AA6 and white text, the others unfilled in the secondary colour (13, medium). A tap
// reports the chip's value.
class CalendarChipStrip : public QScrollArea {
    Q_OBJECT
public:
    CalendarChipStrip(const QStringList& labels, const QList<int>& values, int selected,
                      std::function<void(int)> onChosen, QWidget* parent = nullptr);

    int chipCount() const { return int(chips_.size()); }
    CalendarButton* chip(int index) const { return chips_[index]; }
    // The highlighted chip, or −1 when the selected value has none.
    int highlightedIndex() const { return values_.indexOf(selected_); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<int> values_;
    int selected_;
    QList<CalendarButton*> chips_;
    std::function<void(int)> onChosen_;
};

// The twelve months ("MMM" in the app's language); reports the month number 1 to 12.
class MonthStrip : public CalendarChipStrip {
    Q_OBJECT
public:
    MonthStrip(int selectedMonth, std::function<void(int)> onMonthChosen,
               QWidget* parent = nullptr);
};

// The given years in their order; nothing is highlighted when the selected year is absent.
class YearStrip : public CalendarChipStrip {
    Q_OBJECT
public:
    YearStrip(const QList<int>& years, int selectedYear, std::function<void(int)> onYearChosen,
              QWidget* parent = nullptr);
};
