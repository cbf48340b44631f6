#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_accessible.h"
#include "framework/state/provider_subscription.h"

#include <QDate>
#include <QScrollArea>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class AsyncValueWidget;
class ElidedLabel;
class ProviderContainer;
class QLabel;

// The seven day columns under the headings, painted in one widget: each column's background
// (the selected day tinted, a left border after the first) and the day's cards stacked in
// time order, or "—" for a day without minutes. A card shows its title in up to three lines,
// then the clock and the start time; a tap on it opens its minute.
class WeekColumns : public QWidget, public CalendarPaintedMinutes {
    Q_OBJECT
public:
    using OpenMinute = std::function<void(const MeetingMinute&)>;
    WeekColumns(QDate monday, QDate selected, const MeetingMinuteDays& days, OpenMinute onOpen,
                QWidget* parent = nullptr);
    ~WeekColumns() override;

    QDate day(int column) const;
    bool isSelected(int column) const;
    // Moves the tint to another day of the week.
    void setSelected(QDate selected);
    bool isEmptyDay(int column) const;
    QRect columnRect(int column) const;

    // Every card, column by column and in time order within a day.
    int cardCount() const;
    const MeetingMinute& cardMinute(int card) const;
    int cardColumn(int card) const;
    QRect cardRect(int card) const;
    // The title as drawn at the current width: at most three lines, the last cut with "…".
    QStringList cardTitleLines(int card) const;
    int cardAt(const QPoint& pos) const;
    // The cards inside the part of the columns that is on screen now, in card order.
    QList<int> shownCards() const;
    void openCard(int card);

    int shownMinuteCount() const override;
    const MeetingMinute* shownMinute(int slot, QRect* box) const override;
    void openShownMinute(int slot) override;
    QWidget* paintedOn() const override { return const_cast<WeekColumns*>(this); }

    // The height of the tallest day at `width`.
    int contentHeight(int width) const;
    // Whether every day fits into `height` at `width`.
    bool fitsHeight(int width, int height) const;
    // Fonts changed: the cards are laid out again when next needed.
    void forgetLayout();
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Card;
    struct Layout;
    const Layout& layoutFor(int width) const;
    const Layout& currentLayout() const { return layoutFor(width()); }
    void setHovered(int card);

    QDate monday_;
    QDate selected_;
    OpenMinute onOpen_;
    std::vector<Card> cards_;
    // The first card of each column, and the end last.
    std::array<int, 8> columnStarts_{};
    mutable std::unique_ptr<Layout> layout_;
    mutable std::unique_ptr<Layout> previousLayout_;
    int hovered_ = -1;
    int pressed_ = -1;
};

// Seven day columns of at least 110 px under their headings; wider than the space, the grid
// scrolls sideways. No hour axis: a day's cards stack in time order.
class WeekGrid : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int minColumnWidth = 110;

    WeekGrid(QDate monday, QDate selected, const MeetingMinuteDays& days,
             std::function<void(const MeetingMinute&)> onOpen, QWidget* parent = nullptr);

    int columnWidth() const { return columnWidth_; }
    QList<QWidget*> headings() const { return headings_; }
    WeekColumns* dayColumns() const { return columns_; }
    QDate monday() const { return monday_; }
    const MeetingMinuteDays& days() const { return days_; }
    // Moves the selected day's tint; nothing is laid out again.
    void setSelected(QDate selected);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();

    QDate monday_;
    MeetingMinuteDays days_;
    QWidget* content_;
    QList<QWidget*> headings_;
    WeekColumns* columns_;
    int columnWidth_ = minColumnWidth;
};

// The week view: "Week of" the Monday's month over the week grid of the selected week.
class MeetingMinuteWeekView : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteWeekView(ProviderContainer& container, QWidget* parent = nullptr);

    AsyncValueWidget* body() const { return body_; }
    // Null until the week has loaded.
    WeekGrid* grid() const;
    QString titleText() const;
    // Paused (kept but not shown), the view follows no other day until it resumes.
    void setPaused(bool paused);

protected:
    void changeEvent(QEvent* event) override;

private:
    void watchDay(QDate day);
    void retranslate();

    ProviderContainer& container_;
    QLabel* title_;
    ElidedLabel* subtitle_;
    AsyncValueWidget* body_;
    QDate selected_;
    MeetingMinuteDateRange range_;
    ProviderSubscription rangeSubscription_;
    AsyncValue<MeetingMinuteDays> lastValue_;
    bool paused_ = false;
};
