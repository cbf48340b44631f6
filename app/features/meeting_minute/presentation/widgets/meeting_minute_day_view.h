#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_accessible.h"
#include "framework/state/provider_subscription.h"

#include <QAbstractScrollArea>
#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AsyncValueWidget;
class CommonButton;
class CommonSvg;
class ViewDetailFace;
class ProviderContainer;
class QLabel;
class TimeSource;

// The selected day's date, its number of minutes once known, and "View Detail".
class DayHeader : public QWidget {
    Q_OBJECT
public:
    explicit DayHeader(std::function<void()> onViewDetail, QWidget* parent = nullptr);

    // No count while the day loads or after a failure.
    void setDay(QDate day, std::optional<int> count);

    QString dateText() const;
    // Empty while the count is absent.
    QString countText() const;
    bool isCountShown() const;
    CommonButton* viewDetailButton() const { return viewDetail_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QDate day_;
    std::optional<int> count_;
    QLabel* date_;
    QWidget* countRow_;
    QLabel* countLabel_;
    CommonButton* viewDetail_;
    ViewDetailFace* viewDetailFace_ = nullptr;
    std::function<void()> onViewDetail_;
};

// The day's time line: 24 hourly slots of 64 px beside a ruler of "HH:mm" labels, the minutes
// as 30-minute tiles (overlapping ones side by side), the current time on today. Painted,
// one row of tiles per overlap group; nothing swipes to other days.
class DayTimeline : public QAbstractScrollArea, public CalendarPaintedMinutes {
    Q_OBJECT
public:
    static constexpr int hourHeight = 64;
    static constexpr int rulerWidth = 56;
    static constexpr int tileMinutes = 30;

    using OpenMinute = std::function<void(const MeetingMinute&)>;
    DayTimeline(QDate date, const QList<MeetingMinute>& minutes, TimeSource& time,
                OpenMinute onOpen, QWidget* parent = nullptr);
    ~DayTimeline() override;

    QDate date() const { return date_; }
    // Keeps the tiles when the list is the same; another list lays them out again.
    void setMinutes(const QList<MeetingMinute>& minutes);
    // Another date on the same widget: its tiles, and its own first scroll position.
    void showDate(QDate date, const QList<MeetingMinute>& minutes);
    const QList<MeetingMinute>& minutes() const { return minutes_; }
    // How often the tiles were laid out from a list of minutes.
    int layoutCount() const { return layoutCount_; }

    // Where the time line first scrolled to: now − 1 h on today (not before midnight), else
    // the earliest minute, else 09:00.
    QTime scrollTarget() const { return target_; }
    // Tiles in viewport coordinates at the current scroll position, in list order.
    QList<QRect> tileRects() const;
    int tileAt(const QPoint& viewportPos) const;
    // The tiles inside the viewport, in list order.
    QList<int> shownTiles() const;

    int shownMinuteCount() const override;
    const MeetingMinute* shownMinute(int slot, QRect* box) const override;
    void openShownMinute(int slot) override;
    QWidget* paintedOn() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Placement {
        int minuteOfDay = 0;
        int column = 0;
        int columns = 1;
        // The chip's text and the one-line title, made when the tile is first painted.
        QString when;
        QString title;
    };
    void layoutTiles();
    void takeTarget();
    void updateScrollRange();
    void applyTarget();
    QRect tileRect(int index) const;
    void paintTile(QPainter& painter, int index, const QRect& rect);

    QDate date_;
    QList<MeetingMinute> minutes_;
    QList<Placement> placements_;
    struct TextCache;
    std::unique_ptr<TextCache> texts_;
    TimeSource& time_;
    OpenMinute onOpen_;
    QTime target_;
    bool targetApplied_ = false;
    int layoutCount_ = 0;
    int hovered_ = -1;
    int pressed_ = -1;
};

// The day view: the header over the time line of the selected day.
class MeetingMinuteDayView : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteDayView(ProviderContainer& container, QWidget* parent = nullptr);

    DayHeader* header() const { return header_; }
    AsyncValueWidget* body() const { return body_; }
    // Null until the day's minutes have loaded.
    DayTimeline* timeline() const;
    // Paused (kept but not shown), the view follows no other day until it resumes.
    void setPaused(bool paused);

private:
    void watchDay(QDate day);

    ProviderContainer& container_;
    DayHeader* header_;
    AsyncValueWidget* body_;
    QDate day_;
    ProviderSubscription range_;
    QPointer<DayTimeline> timeline_;
    bool paused_ = false;
};
