#pragma once

#include "common_widget/calendar/painted_calendar_items.h"
#include "features/event_calendar/presentation/providers/event_calendar_ui_model.h"
#include "features/event_calendar/presentation/widgets/event_time_slot_view.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>
#include <vector>

// The selected day's events: the date "d MMMM yyyy" (20, semi-bold), then the events as
// cards in two columns, (width − 8) ÷ 2 each and 8 apart, or "No events for this day". A card
// is an outlined box with a strip in the event colour, the title (16, semi-bold) and
// "h:mm a - h:mm a" (13, medium). Painted; as high as its content.
class EventListWidget : public QWidget, public PaintedCalendarItems {
    Q_OBJECT
public:
    static constexpr int cardHeight = 70;
    static constexpr int gap = 8;

    EventListWidget(QDate date, const QList<EventCalendarUiModel>& events,
                    std::function<void(const EventCalendarUiModel&)> onEventTap,
                    QWidget* parent = nullptr);

    void setDay(QDate date, const QList<EventCalendarUiModel>& events);
    QString titleText() const;
    QString emptyText() const;
    // A card's box, and what its lines read.
    int cardCount() const { return int(events_.size()); }
    QRect cardRect(int card) const;
    QString cardTimeText(int card) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    int shownItemCount() const override { return cardCount(); }
    bool shownItem(int slot, PaintedCalendarItem* item, QRect* box) const override;
    void pressShownItem(int slot) override;
    QWidget* paintedOn() const override { return const_cast<EventListWidget*>(this); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int cardsTop() const;

    QDate date_;
    QList<EventCalendarUiModel> events_;
    std::function<void(const EventCalendarUiModel&)> onEventTap_;
    std::vector<TileTextLines> texts_;
};
