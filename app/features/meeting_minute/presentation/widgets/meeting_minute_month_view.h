#pragma once

#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_accessible.h"
#include "framework/state/provider_subscription.h"

#include <QAbstractScrollArea>
#include <QDate>
#include <QWidget>

#include <functional>
#include <utility>

class AsyncValueWidget;
class ProviderContainer;
class QLabel;

// The month's days that have minutes, one painted row each: the date block, an accent bar
// and the day's minutes. Only rows in view are painted, so a long month scrolls smoothly.
class Agenda : public QAbstractScrollArea, public CalendarPaintedMinutes {
    Q_OBJECT
public:
    using OpenMinute = std::function<void(const MeetingMinute&)>;
    Agenda(const MeetingMinuteDays& days, QDate today, OpenMinute onOpen,
           QWidget* parent = nullptr);

    int rowCount() const { return int(days_.size()); }
    QDate rowDay(int row) const { return days_[row].day; }
    bool isTodayRow(int row) const { return days_[row].day == today_; }
    // The texts of a row's date block, top to bottom ("Today" last on today's row).
    QStringList dateBlockTexts(int row) const;
    // A row's box in viewport coordinates at the current scroll position.
    QRect rowRect(int row) const;
    // The box of a row's minute, in viewport coordinates.
    QRect itemRect(int row, int item) const;
    // The minutes inside the viewport as (row, item), top to bottom.
    QList<std::pair<int, int>> shownItems() const;

    int shownMinuteCount() const override;
    const MeetingMinute* shownMinute(int slot, QRect* box) const override;
    void openShownMinute(int slot) override;
    QWidget* paintedOn() const override;

    // How many rows the last paint drew.
    int paintedRows() const { return paintedRows_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateScrollRange();
    int rowAtContentY(int y) const;
    std::pair<int, int> itemAt(const QPoint& viewportPos) const;
    void paintRow(QPainter& painter, int row, const QRect& rect) const;

    MeetingMinuteDays days_;
    QDate today_;
    OpenMinute onOpen_;
    // Top of each row in content coordinates, and the content's end last.
    QList<int> rowTops_;
    std::pair<int, int> hovered_{-1, -1};
    mutable int paintedRows_ = 0;
};

// The month view: the month's title over its agenda, or the empty state for a month without
// minutes.
class MeetingMinuteMonthView : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteMonthView(ProviderContainer& container, QWidget* parent = nullptr);

    AsyncValueWidget* body() const { return body_; }
    // Null until the month has loaded, or when it has no minutes.
    Agenda* agenda() const;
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
    QLabel* subtitle_;
    AsyncValueWidget* body_;
    MeetingMinuteDateRange range_;
    ProviderSubscription rangeSubscription_;
    bool paused_ = false;
};
