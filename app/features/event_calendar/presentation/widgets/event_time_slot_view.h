#pragma once

#include "common_widget/calendar/painted_calendar_items.h"
#include "common_widget/painted_text_line.h"
#include "features/event_calendar/presentation/widgets/calendar_appointment.h"

#include <QAbstractScrollArea>
#include <QDate>
#include <QFont>
#include <QPoint>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

class CalendarController;
class TimeSource;

// How a time-slot view is set up: one day or a week from Sunday, hour rows under an optional
// day header, a time ruler at the left.
struct TimeSlotSettings {
    int dayCount = 1;
    // 0: no day header.
    int dayHeaderHeight = 0;
    int hourHeight = 60;
    int rulerWidth = 60;
    int rulerFontSize = 12;
    // The hour scrolled to when the view first shows.
    int firstHour = 0;
    // The days a swipe may reach; invalid: no limit.
    QDate minDate;
    QDate maxDate;
};

// The lines of one tile's text, each cut to its width with an ellipsis and shaped once, kept
// while text, font and width stay: a busy week paints hundreds of tiles per frame.
class TileTextLines {
public:
    const PaintedTextLine& line(int index, const QString& text, const QFont& font, int width,
                                const QPaintDevice* device);
    // A text a drawer derives from the appointment (a time label), kept with the lines so it
    // is formatted once; null until the drawer sets it.
    QString& memo(int index) { return memos_[std::clamp(index, 0, int(memos_.size()) - 1)]; }

private:
    struct Line {
        QString text;
        QFont font;
        int width = -1;
        PaintedTextLine painted;
    };
    std::array<Line, 4> lines_;
    std::array<QString, 2> memos_;
};

// The calendar's time-slot view, painted: hour rows of one day or of a week, events as tiles
// (overlapping ones side by side in columns), all-day events in a strip above the hours, the
// current time on today. A horizontal swipe pages a day (or a week) within the limits; taps
// are hit-tested by geometry. Follows its controller's display date.
class EventTimeSlotView : public QAbstractScrollArea, public PaintedCalendarItems {
    Q_OBJECT
public:
    // Draws one tile into `box` (viewport coordinates, clipped to the hour area), its texts in
    // the language of `localeName`.
    using TileDrawer = std::function<void(QPainter&, const QRect& box, const CalendarAppointment&,
                                          TileTextLines& lines, const QString& localeName)>;

    static constexpr int allDayRowHeight = 22;
    static constexpr int minTileHeight = 12;

    EventTimeSlotView(const TimeSlotSettings& settings, CalendarController& controller,
                      TimeSource& time, QWidget* parent = nullptr);
    ~EventTimeSlotView() override;

    const TimeSlotSettings& settings() const { return settings_; }
    void setAppointments(std::vector<CalendarAppointment> appointments);
    const std::vector<CalendarAppointment>& appointments() const { return appointments_; }
    void setTileDrawer(TileDrawer drawer);
    // Called with the visible dates whenever they change (a swipe, a new display date).
    void setOnViewChanged(std::function<void(const QList<QDate>&)> callback);
    // Called with the appointment under a tap; taps on empty slots report nothing.
    void setOnTap(std::function<void(const CalendarAppointment&)> callback);

    QDate firstVisibleDate() const { return first_; }
    QList<QDate> visibleDates() const;
    // A page forward (+1) or back (−1), as a swipe does; false at a limit.
    bool page(int direction);

    // The laid-out tiles (all-day ones first), in viewport coordinates.
    int tileCount() const { return int(tiles_.size()); }
    const CalendarAppointment& tileAppointment(int tile) const;
    QRect tileRect(int tile) const;
    bool isAllDayTile(int tile) const;
    int tileAt(const QPoint& viewportPos) const;
    // Where the hour rows begin under the header and the all-day strip.
    int hoursTop() const;
    int layoutCount() const { return layoutCount_; }

    int shownItemCount() const override;
    bool shownItem(int slot, PaintedCalendarItem* item, QRect* box) const override;
    void pressShownItem(int slot) override;
    QWidget* paintedOn() const override;

    // The tiles' title (12, semibold) and small (10) fonts in the current theme.
    struct TileFonts {
        QFont title;
        QFont small;
    };
    static const TileFonts& tileFonts();
    // A tile's rounded box (radius 4) in `color`, its shape kept per size and colour.
    static void drawTileBox(QPainter& painter, const QRect& box, const QColor& color);

    // The tile look of the day/week panel: title and time range, white on the event colour.
    static void drawPanelTile(QPainter& painter, const QRect& box,
                              const CalendarAppointment& appointment, TileTextLines& lines,
                              const QString& localeName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Tile {
        int appointment = 0;
        int day = 0;
        // All-day tiles: the last day and the lane; timed ones: minutes of the day.
        int lastDay = 0;
        int lane = 0;
        int startMinute = 0;
        int endMinute = 0;
        int column = 0;
        int columns = 1;
        bool allDay = false;
    };
    void followController();
    QDate firstDateFor(QDate display) const;
    void layOut();
    void updateScrollRange();
    void applyFirstHour();
    int dayWidth() const;
    QList<int> shownTiles() const;
    void paintHeader(QPainter& painter, const QRect& area);
    void paintRuler(QPainter& painter, const QRect& area, int offset);

    TimeSlotSettings settings_;
    CalendarController& controller_;
    TimeSource& time_;
    std::vector<CalendarAppointment> appointments_;
    TileDrawer drawer_;
    std::function<void(const QList<QDate>&)> onViewChanged_;
    std::function<void(const CalendarAppointment&)> onTap_;
    QDate first_;
    std::vector<Tile> tiles_;
    std::vector<TileTextLines> tileTexts_;
    int allDayLanes_ = 0;
    int layoutCount_ = 0;
    bool firstHourApplied_ = false;
    QPoint pressPos_;
    bool pressed_ = false;
    bool swiping_ = false;
    int wheelX_ = 0;
    // The ruler's hour labels in the language they were made in.
    QString rulerLocale_;
    std::array<PaintedTextLine, 24> rulerLabels_;
};
