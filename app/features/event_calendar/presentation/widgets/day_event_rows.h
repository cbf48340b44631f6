#pragma once

#include "common_widget/calendar/painted_calendar_items.h"
#include "features/event_calendar/presentation/providers/event_calendar_ui_model.h"
#include "features/event_calendar/presentation/widgets/event_time_slot_view.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <vector>

// The rows of the day sheet, painted, 12 apart: a 3 × 36 bar in the event colour, the title
// (16, semi-bold, one line) and under it the start as "d MMMM yyyy" (12, secondary).
class DayEventRows : public QWidget, public PaintedCalendarItems {
    Q_OBJECT
public:
    static constexpr int rowHeight = 40;
    static constexpr int gap = 12;

    DayEventRows(const QList<EventCalendarUiModel>& events,
                 std::function<void(const EventCalendarUiModel&)> onEventTap,
                 QWidget* parent = nullptr);

    int rowCount() const { return int(events_.size()); }
    QRect rowRect(int row) const;
    QString rowDateText(int row) const;
    QSize sizeHint() const override;

    int shownItemCount() const override { return rowCount(); }
    bool shownItem(int slot, PaintedCalendarItem* item, QRect* box) const override;
    void pressShownItem(int slot) override;
    QWidget* paintedOn() const override { return const_cast<DayEventRows*>(this); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<EventCalendarUiModel> events_;
    std::function<void(const EventCalendarUiModel&)> onEventTap_;
    std::vector<TileTextLines> texts_;
};
