#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"
#include "framework/state/provider_subscription.h"

#include <QDate>
#include <QScrollArea>
#include <QWidget>

#include <functional>

class AsyncValueWidget;
class ElidedLabel;
class ProviderContainer;
class QLabel;

// A week card: the title in up to three lines, then the clock and the start time.
class WeekEventCard : public QWidget {
    Q_OBJECT
public:
    WeekEventCard(const MeetingMinute& minute, std::function<void()> onTap,
                  QWidget* parent = nullptr);

    const MeetingMinute& minute() const { return minute_; }
    // The title as drawn at the current width: at most three lines, the last cut with "…".
    QStringList titleLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    MeetingMinute minute_;
    std::function<void()> onTap_;
    bool hovered_ = false;
    mutable int measuredWidth_ = -1;
    mutable int measuredHeight_ = 0;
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
    QList<QWidget*> columns() const { return columns_; }
    QList<WeekEventCard*> cards() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();

    QWidget* content_;
    QList<QWidget*> headings_;
    QList<QWidget*> columns_;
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
};
