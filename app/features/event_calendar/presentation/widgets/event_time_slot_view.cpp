/*
 * Paints one or more days as a scrollable hour grid straight onto the viewport, with no child
 * widget per event. layOut() turns the appointments into tiles, which hold an index into
 * appointments_ plus day, minutes, column or lane, so it has to run again whenever the
 * appointments or the first day change. tileRect() alone turns a tile into pixels, and painting,
 * hit tests and the list of shown items all rely on it. Paging only sets the controller's display
 * date; the controller's signal then leads back through followController() to a new layout. Cut
 * text is kept per tile and, below that, in a cache shared by all views.
 */
#include "features/event_calendar/presentation/widgets/event_time_slot_view.h"

#include "common_widget/calendar/calendar_chrome.h"
#include "common_widget/calendar/overlap_columns.h"
#include "common_widget/kept_cache.h"
#include "features/event_calendar/presentation/widgets/calendar_controller.h"
#include "features/event_calendar/presentation/widgets/calendar_date_format.h"
#include "framework/async/time_source.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr QRgb kTimeSlotTodayFill = 0xFF1D2AA6;
constexpr int kTimeSlotSwipeDistance = 40;
// Qt gives wheel angles in eighths of a degree, so one common 15-degree notch is 120. Finer
// touchpad deltas are added up in wheelX_ until they reach it.
constexpr int kTimeSlotWheelStep = 120;

// Counts time elapsed since the day's first instant, as layOut() does for the tiles, so the
// current-time line and the events share one scale. Times outside the day are held to 0 or 1440.
int minutesInto(QDate day, const QDateTime& time) {
    return int(qBound(qint64(0), day.startOfDay().secsTo(time) / 60, qint64(24 * 60)));
}

// A tile's rounded box at a size and colour, drawn once: hundreds of tiles share a few.
struct TileChromeKey {
    // Device-independent pixels; the pixel ratio is not in the key but is given to the cache
    // through useRatio().
    int width = 0;
    int height = 0;
    QRgb color = 0;
    bool operator==(const TileChromeKey&) const = default;
};

// Hashes the fields that operator== compares, so equal keys hash alike. A new field joins the
// defaulted comparison by itself but has to be added here by hand.
size_t qHash(const TileChromeKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.width, key.height, key.color);
}

// The size must not be empty, because a painter cannot begin on a null pixmap; drawTileBox()
// checks that first.
const QPixmap& tileChrome(QSize size, const QColor& color, qreal dpr) {
    static KeptCache<TileChromeKey, QPixmap> kept(8 * 1024 * 1024);
    kept.useRatio(dpr);
    const TileChromeKey key{size.width(), size.height(), color.rgba()};
    if (const QPixmap* found = kept.find(key)) {
        return *found;
    }
    QPixmap chrome(size * dpr);
    // Set before painting, so that the painter works in logical units and the 4-pixel corner
    // radius grows with the screen's ratio.
    chrome.setDevicePixelRatio(dpr);
    // A new pixmap's content is undefined, and the corners outside the rounded shape are never
    // painted, so they need clearing.
    chrome.fill(Qt::transparent);
    QPainter painter(&chrome);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 4, 4);
    // Painting has to end before the pixmap is handed over, or the painter would still be active
    // on it.
    painter.end();
    // The cost is the pixmap's size in bytes, four per physical pixel: a 100 x 50 box at ratio 2
    // is 200 x 100 pixels and costs 80,000.
    return kept.keep(key, chrome, qsizetype(chrome.width()) * chrome.height() * 4);
}

} // namespace

void EventTimeSlotView::drawTileBox(QPainter& painter, const QRect& box, const QColor& color) {
    if (box.width() <= 0 || box.height() <= 0) {
        return;
    }
    // The ratio comes from the device being painted on, so the kept box matches its pixels one to
    // one.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    drawCalendarChrome(painter, box.topLeft(), tileChrome(box.size(), color, dpr));
}

const EventTimeSlotView::TileFonts& EventTimeSlotView::tileFonts() {
    // Made again only when the theme (and so the fonts) changes: tiles are painted by hundreds.
    static const AppThemeData* madeFor = nullptr;
    static TileFonts fonts;
    const AppThemeData& theme = ThemeController::instance().theme();
    // The theme is told apart by its address, which makes the check cheap enough to run for every
    // tile.
    if (madeFor != &theme) {
        madeFor = &theme;
        fonts.title = AppTheme::font(theme, AppTextStyle{12, 600, 1.0});
        fonts.small = AppTheme::font(theme, AppTextStyle{10, 400, 1.0});
    }
    return fonts;
}

namespace {

// A line cut to a width and shaped, kept for the next layout that shows the same: a refetch
// hands the views the same events again, and cutting and shaping them is the cost of a frame.
struct CutLineKey {
    QString text;
    QFont font;
    int width = 0;
    bool operator==(const CutLineKey&) const = default;
};

size_t qHash(const CutLineKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.text, key.font, key.width);
}

// The key holds the uncut text, so a hit skips flattening, measuring and shaping alike. The same
// text at another width or in another font is an entry of its own.
PaintedTextLine cutLine(const QString& text, const QFont& font, int width,
                        const QPaintDevice* device) {
    static KeptCache<CutLineKey, PaintedTextLine> kept(4000);
    kept.useRatio(device ? device->devicePixelRatioF() : 1.0);
    CutLineKey key{text, font, width};
    if (const PaintedTextLine* found = kept.find(key)) {
        return *found;
    }
    QString flat = text;
    // A subject with line breaks has to stay on one painted line.
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The width can be negative for a very narrow tile: a box 1 pixel wide less 8 pixels of
    // padding gives -7, which is measured as 0.
    const QString cut = QFontMetrics(font, device).elidedText(flat, Qt::ElideRight, qMax(0, width));
    // Moving the key is fine here, as the painted line is built from the caller's font and the cut
    // text, not from the key.
    return kept.keep(std::move(key), PaintedTextLine(cut, font, Qt::LayoutDirectionAuto, device));
}

} // namespace

// The first of two levels of keeping: a tile that shows the same line as at its last paint is
// answered by three comparisons, without hashing the text for the shared cache. The returned
// reference holds until the same slot is filled with something else.
const PaintedTextLine& TileTextLines::line(int index, const QString& text, const QFont& font,
                                           int width, const QPaintDevice* device) {
    // An index out of range falls on the nearest slot instead of outside the array.
    Line& kept = lines_[std::clamp(index, 0, int(lines_.size()) - 1)];
    if (kept.width != width || kept.text != text || kept.font != font) {
        kept.text = text;
        kept.font = font;
        kept.width = width;
        kept.painted = cutLine(text, font, width, device);
    }
    return kept.painted;
}

EventTimeSlotView::EventTimeSlotView(const TimeSlotSettings& settings,
                                     CalendarController& controller, TimeSource& time,
                                     QWidget* parent)
    : QAbstractScrollArea(parent), settings_(settings), controller_(controller), time_(time),
      drawer_(&EventTimeSlotView::drawPanelTile) {
    installPaintedCalendarItemsAccessible();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Moves are then reported only while a button is held, which is all the swipe needs.
    viewport()->setMouseTracking(false);
    // layOut() counts days from first_, so this has to be set before it.
    first_ = firstDateFor(controller_.displayDate());
    layOut();
    connect(&controller_, &CalendarController::displayDateChanged, this,
            [this] { followController(); });
    // The current-time line moves with the clock.
    time_.periodic(60 * 1000, this, [this] { viewport()->update(); });
}

EventTimeSlotView::~EventTimeSlotView() = default;

// Holds the date within the limits, where an invalid limit means none, and then finds the first
// day to show.
QDate EventTimeSlotView::firstDateFor(QDate display) const {
    QDate date = display;
    if (settings_.minDate.isValid() && date < settings_.minDate) {
        date = settings_.minDate;
    }
    if (settings_.maxDate.isValid() && date > settings_.maxDate) {
        date = settings_.maxDate;
    }
    // Only a seven-day view snaps to a week. Wednesday is day 3 and goes back three days, while
    // Sunday gives 7 % 7 = 0 and stays. As this follows the limits, the week can begin before
    // minDate but still contains the limited date.
    if (settings_.dayCount == 7) {
        // Weeks start on Sunday: Monday is 1 … Sunday 7.
        date = date.addDays(-(date.dayOfWeek() % 7));
    }
    return date;
}

void EventTimeSlotView::followController() {
    const QDate first = firstDateFor(controller_.displayDate());
    // A display date that moves within the shown week changes nothing on screen, so there is no
    // new layout and no callback.
    if (first == first_) {
        return;
    }
    first_ = first;
    layOut();
    viewport()->update();
    // Called last, when the new days and tiles are in place, so the callback can safely answer
    // with setAppointments().
    if (onViewChanged_) {
        onViewChanged_(visibleDates());
    }
}

void EventTimeSlotView::setAppointments(std::vector<CalendarAppointment> appointments) {
    // The tiles still index the former list at this point; the layout on the next line must follow
    // before anything looks a tile up.
    appointments_ = std::move(appointments);
    layOut();
    viewport()->update();
}

// paintEvent() calls the drawer without checking it, so it has to hold a function.
void EventTimeSlotView::setTileDrawer(TileDrawer drawer) {
    drawer_ = std::move(drawer);
    // The former drawer may have used the line slots for other texts, so every tile starts again
    // with empty ones.
    tileTexts_.assign(tiles_.size(), TileTextLines());
    viewport()->update();
}

// Runs when the first shown day changes, not for the layout made in the constructor. An empty
// callback is allowed.
void EventTimeSlotView::setOnViewChanged(std::function<void(const QList<QDate>&)> callback) {
    onViewChanged_ = std::move(callback);
}

void EventTimeSlotView::setOnTap(std::function<void(const CalendarAppointment&)> callback) {
    onTap_ = std::move(callback);
}

QList<QDate> EventTimeSlotView::visibleDates() const {
    QList<QDate> dates;
    for (int day = 0; day < settings_.dayCount; ++day) {
        dates.append(first_.addDays(day));
    }
    return dates;
}

// Moves by a whole view; a negative direction goes back and any other goes forward. False means
// that the target days all lie outside the limits and nothing was changed.
bool EventTimeSlotView::page(int direction) {
    const int step = settings_.dayCount * (direction < 0 ? -1 : 1);
    const QDate target = first_.addDays(step);
    const QDate last = target.addDays(settings_.dayCount - 1);
    // A page that is partly within the limits is allowed. With three days shown from the 12th and
    // minDate on the 10th, going back aims at the 9th to the 11th, and firstDateFor() then moves a
    // start on the 9th to the 10th.
    if ((settings_.minDate.isValid() && last < settings_.minDate) ||
        (settings_.maxDate.isValid() && target > settings_.maxDate)) {
        return false;
    }
    controller_.setDisplayDate(target);
    return true;
}

// Rebuilds all tiles from first_, the settings and the appointments. Timed events get one tile for
// each day they touch, all-day events one tile across their days. Pixels are left to tileRect(),
// so scrolling or resizing needs no new layout.
void EventTimeSlotView::layOut() {
    ++layoutCount_;
    tiles_.clear();
    const QDate last = first_.addDays(settings_.dayCount - 1);
    // The days' bounds as instants, once: zone lookups per event and day are the cost.
    std::vector<qint64> dayStarts(settings_.dayCount + 1);
    // One bound more than there are days: the last is the end of the last day. Taking each from
    // the calendar also gives days of 23 or 25 hours their true length.
    for (int day = 0; day <= settings_.dayCount; ++day) {
        dayStarts[day] = first_.addDays(day).startOfDay().toMSecsSinceEpoch();
    }
    const qint64 rangeStart = dayStarts.front();
    const qint64 rangeEnd = dayStarts.back();
    std::vector<Tile> timed;
    std::vector<Tile> allDay;
    for (int index = 0; index < int(appointments_.size()); ++index) {
        const CalendarAppointment& appointment = appointments_[index];
        if (!appointment.start.isValid()) {
            continue;
        }
        const qint64 start = appointment.start.toMSecsSinceEpoch();
        // A missing end counts as the start, which drops a timed event at the length check below.
        const qint64 end = appointment.end.isValid() ? appointment.end.toMSecsSinceEpoch() : start;
        // Handled before the length check, so an all-day event is kept even when its start and end
        // are equal.
        if (appointment.isAllDay) {
            const auto [startDate, endDate] = daySpanOf(appointment);
            // Nothing far outside the range is looked at further.
            if (endDate < first_ || startDate > last) {
                continue;
            }
            Tile tile;
            tile.appointment = index;
            tile.allDay = true;
            // Days outside the view are cut off: an event from two days before first_ to the day
            // after it gets day 0 and lastDay 1.
            tile.day = int(first_.daysTo(std::max(startDate, first_)));
            tile.lastDay = int(first_.daysTo(std::min(endDate, last)));
            allDay.push_back(tile);
            continue;
        }
        if (end <= start || end <= rangeStart || start >= rangeEnd) {
            continue;
        }
        for (int day = 0; day < settings_.dayCount; ++day) {
            const qint64 dayStart = dayStarts[day];
            const qint64 dayEnd = dayStarts[day + 1];
            // Ends are exclusive, so an event that stops exactly at midnight leaves no empty tile
            // on the next day.
            if (end <= dayStart || start >= dayEnd) {
                continue;
            }
            Tile tile;
            tile.appointment = index;
            tile.day = day;
            // An event from 22:30 to 01:15 becomes minutes 1350 to 1440 on its first day and 0 to
            // 75 on the next.
            tile.startMinute = int((std::max(start, dayStart) - dayStart) / 60000);
            // A day of 25 hours could reach minute 1500, but the grid ends at 1440.
            tile.endMinute = std::min(24 * 60, int((std::min(end, dayEnd) - dayStart) / 60000));
            timed.push_back(tile);
        }
    }
    // Overlap columns per day.
    std::stable_sort(timed.begin(), timed.end(),
                     [](const Tile& a, const Tile& b) { return a.day < b.day; });
    // Takes one run of equal days at a time, which relies on the sort above. That sort is stable,
    // so events keep their given order within a day.
    for (std::size_t begin = 0; begin < timed.size();) {
        std::size_t end = begin;
        std::vector<OverlapSpan> spans;
        while (end < timed.size() && timed[end].day == timed[begin].day) {
            // A short event still takes the height of its tile.
            const int minMinutes = minTileHeight * 60 / qMax(1, settings_.hourHeight);
            // If minTileHeight were 20 and an hour 50 pixels, the least span would be 24 minutes:
            // an event from 10:00 to 10:10 then counts until 10:24, and one starting at 10:15 goes
            // beside it rather than under it.
            spans.push_back({timed[end].startMinute,
                             std::max(timed[end].endMinute, timed[end].startMinute + minMinutes)});
            ++end;
        }
        const std::vector<OverlapPlacement> columns = layOutOverlapColumns(spans);
        for (std::size_t i = begin; i < end; ++i) {
            // The placements are read in the order of the spans, so the day's first tile has
            // placement 0.
            timed[i].column = columns[i - begin].column;
            timed[i].columns = columns[i - begin].columns;
        }
        begin = end;
    }
    // All-day lanes: each takes the first lane free over all its days.
    std::vector<std::vector<bool>> taken;
    // For example, A on days 0 to 2 takes lane 0, B on days 1 to 3 meets it on day 1 and takes
    // lane 1, and C on days 3 to 4 fits into lane 0 again.
    for (Tile& tile : allDay) {
        int lane = 0;
        for (;; ++lane) {
            // A lane added here is free on every day, so the search always ends.
            if (lane == int(taken.size())) {
                taken.emplace_back(settings_.dayCount, false);
            }
            bool free = true;
            for (int day = tile.day; day <= tile.lastDay; ++day) {
                free = free && !taken[lane][day];
            }
            if (free) {
                break;
            }
        }
        for (int day = tile.day; day <= tile.lastDay; ++day) {
            taken[lane][day] = true;
        }
        tile.lane = lane;
    }
    // hoursTop() depends on this count, so it must be set before updateScrollRange() runs at the
    // end.
    allDayLanes_ = int(taken.size());
    tiles_ = std::move(allDay);
    tiles_.insert(tiles_.end(), timed.begin(), timed.end());
    // Kept the same length as tiles_, since paintEvent() uses one index for both. The shared cache
    // still has the cut lines, so refilling these is cheap.
    tileTexts_.assign(tiles_.size(), TileTextLines());
    updateScrollRange();
}

// The y at which the hour grid begins, below the day header and the all-day lanes. The last lane's
// tiles end 4 pixels above it, which leaves room for the divider.
int EventTimeSlotView::hoursTop() const {
    return settings_.dayHeaderHeight + (allDayLanes_ > 0 ? allDayLanes_ * allDayRowHeight + 4 : 0);
}

// Only the hours scroll, so the header is taken off the visible height. With 50-pixel hours, a
// viewport of 500 and hoursTop() at 60, the content is 1200, 440 of it is visible and the range is
// 0 to 760.
void EventTimeSlotView::updateScrollRange() {
    const int visible = qMax(0, viewport()->height() - hoursTop());
    const int content = 24 * settings_.hourHeight;
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(settings_.hourHeight / 2);
    verticalScrollBar()->setRange(0, qMax(0, content - visible));
}

// Works once, so a later resize does not undo the user's scrolling. It has to follow
// updateScrollRange(), because the scroll bar holds the value to its range: with a range up to
// 760, hour 9 at 50 pixels gives 450, but hour 20 ends at 760 instead of 1000.
void EventTimeSlotView::applyFirstHour() {
    if (firstHourApplied_ || viewport()->height() <= 0) {
        return;
    }
    firstHourApplied_ = true;
    verticalScrollBar()->setValue(settings_.firstHour * settings_.hourHeight);
}

void EventTimeSlotView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    applyFirstHour();
}

// Whichever of resizing and showing first finds a viewport with a height sets the opening hour.
void EventTimeSlotView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    updateScrollRange();
    applyFirstHour();
}

void EventTimeSlotView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::LanguageChange) {
        // The ruler labels are rebuilt only when the locale differs from this one. Clearing it
        // forces that for a font change too, where the locale stays the same.
        rulerLocale_.clear();
        tileTexts_.assign(tiles_.size(), TileTextLines());
        viewport()->update();
    }
}

// Rounds down, so a few pixels may be left at the right: 405 less a ruler of 50 over 7 days gives
// 50 each and 5 over. The least is 1, even before the view has a real size.
int EventTimeSlotView::dayWidth() const {
    return qMax(1, (viewport()->width() - settings_.rulerWidth) / qMax(1, settings_.dayCount));
}

// The reference points into appointments_ and ends with the next setAppointments(), so callers
// that run a callback copy it first.
const CalendarAppointment& EventTimeSlotView::tileAppointment(int tile) const {
    return appointments_[tiles_[tile].appointment];
}

bool EventTimeSlotView::isAllDayTile(int tile) const {
    return tiles_[tile].allDay;
}

// With 50-pixel hours, 9:30 to 10:15 begins 475 pixels down the grid and is 37 high, less 2 for
// the gap. In a day 104 wide, two columns get 50 each, and their tiles are 48 wide. All-day tiles
// ignore the scroll value, as their strip stays in place.
QRect EventTimeSlotView::tileRect(int index) const {
    const Tile& tile = tiles_[index];
    const int width = dayWidth();
    const int left = settings_.rulerWidth + tile.day * width;
    if (tile.allDay) {
        const int top = settings_.dayHeaderHeight + 2 + tile.lane * allDayRowHeight;
        return QRect(left + 2, top, (tile.lastDay - tile.day + 1) * width - 4, allDayRowHeight - 2);
    }
    const int inner = width - 4;
    const int columnWidth = inner / qMax(1, tile.columns);
    const int top = hoursTop() - verticalScrollBar()->value();
    const int y = top + tile.startMinute * settings_.hourHeight / 60;
    const int height =
        qMax(minTileHeight, (tile.endMinute - tile.startMinute) * settings_.hourHeight / 60);
    return QRect(left + 2 + tile.column * columnWidth, y + 1, qMax(1, columnWidth - 2), height - 2);
}

int EventTimeSlotView::tileAt(const QPoint& pos) const {
    const int top = hoursTop();
    for (int i = 0; i < int(tiles_.size()); ++i) {
        // A timed tile scrolled up under the header still has a rectangle there, so presses above
        // the grid count only for all-day tiles.
        if ((tiles_[i].allDay || pos.y() >= top) && tileRect(i).contains(pos)) {
            return i;
        }
    }
    return -1;
}

QList<int> EventTimeSlotView::shownTiles() const {
    QList<int> shown;
    const int top = hoursTop();
    const QRect area = viewport()->rect();
    for (int i = 0; i < int(tiles_.size()); ++i) {
        const QRect rect = tileRect(i);
        // A timed tile counts as shown while some of it is below the header and above the lower
        // edge; one hidden under the header is left out.
        if (tiles_[i].allDay ? rect.intersects(area)
                             : rect.bottom() >= top && rect.top() <= area.bottom()) {
            shown.append(i);
        }
    }
    return shown;
}

int EventTimeSlotView::shownItemCount() const {
    return int(shownTiles().size());
}

// A slot is a place in the current shownTiles() list, not a tile index, so scrolling can put
// another event in the same slot. False means that the slot no longer exists.
bool EventTimeSlotView::shownItem(int slot, PaintedCalendarItem* item, QRect* box) const {
    const QList<int> shown = shownTiles();
    if (slot < 0 || slot >= shown.size()) {
        return false;
    }
    const CalendarAppointment& appointment = tileAppointment(shown[slot]);
    item->name = appointment.subject;
    item->description = UtilDateTimeParser::formatDateShortAmPm(appointment.model.start) +
                        QStringLiteral(" - ") +
                        UtilDateTimeParser::formatDateShortAmPm(appointment.model.end);
    *box = tileRect(shown[slot]);
    return true;
}

void EventTimeSlotView::pressShownItem(int slot) {
    const QList<int> shown = shownTiles();
    if (slot >= 0 && slot < shown.size() && onTap_) {
        const CalendarAppointment tapped = tileAppointment(shown[slot]);
        onTap_(tapped);
    }
}

QWidget* EventTimeSlotView::paintedOn() const {
    return viewport();
}

void EventTimeSlotView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        swiping_ = false;
        pressPos_ = event->position().toPoint();
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void EventTimeSlotView::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_) {
        const QPoint moved = event->position().toPoint() - pressPos_;
        // A swipe needs 40 pixels sideways and more sideways than up or down: 45 across with 50
        // down stays a tap. Once set, it holds until the release.
        if (std::abs(moved.x()) >= kTimeSlotSwipeDistance &&
            std::abs(moved.x()) > std::abs(moved.y())) {
            swiping_ = true;
        }
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void EventTimeSlotView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    pressed_ = false;
    const QPoint pos = event->position().toPoint();
    // A swipe pages and returns, so it never also taps the tile under the pointer. Letting go to
    // the left of the press brings the later days.
    if (swiping_) {
        swiping_ = false;
        page(pos.x() < pressPos_.x() ? 1 : -1);
        return;
    }
    const int tile = tileAt(pos);
    if (tile >= 0 && onTap_) {
        // A copy: the callback may hand the view new appointments.
        const CalendarAppointment tapped = tileAppointment(tile);
        onTap_(tapped);
    }
}

void EventTimeSlotView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (std::abs(delta.x()) > std::abs(delta.y())) {
        wheelX_ += delta.x();
        // Three deltas of -50 add up to -150 and turn one page forward. The sum then starts from
        // zero, so the extra 30 is not carried over.
        if (std::abs(wheelX_) >= kTimeSlotWheelStep) {
            page(wheelX_ < 0 ? 1 : -1);
            wheelX_ = 0;
        }
        // Accepted even when no page turns, so that a parent does not scroll on the same gesture.
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void EventTimeSlotView::paintRuler(QPainter& painter, const QRect& area, int offset) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(theme);
    const QString localeName = CalendarDateFormat::localeNameOf(this);
    const QFont font = AppTheme::font(theme, AppTextStyle{settings_.rulerFontSize, 400, 1.0});
    // The labels show only the hour, so the date they are formatted with does not matter and
    // paging does not rebuild them.
    if (rulerLocale_ != localeName) {
        rulerLocale_ = localeName;
        for (int hour = 0; hour < 24; ++hour) {
            rulerLabels_[hour] = PaintedTextLine(
                CalendarDateFormat::format(QDateTime(first_, QTime(hour, 0)), u"h a", localeName),
                font, Qt::LayoutDirectionAuto, viewport());
        }
    }
    const int top = hoursTop();
    // Only hours near the view are drawn. At offset 430 with 50-pixel hours this starts with hour
    // 8, whose line lies 30 pixels above the grid and is covered later by paintHeader().
    const int firstHour = qMax(0, offset / settings_.hourHeight);
    const int lastHour = qMin(23, (offset + area.height()) / settings_.hourHeight);
    painter.setPen(theme.colorScheme.onSurfaceVariant());
    for (int hour = firstHour; hour <= lastHour; ++hour) {
        const int y = top + hour * settings_.hourHeight - offset;
        // Borders as one-pixel fills: a pen line is drawn pixel by pixel.
        painter.fillRect(QRect(settings_.rulerWidth, y, area.width() - settings_.rulerWidth, 1),
                         colors.divider);
        // The midnight label would be centred on the grid's top edge, half under the header, so it
        // is left out.
        if (hour > 0) {
            rulerLabels_[hour].draw(painter, QRectF(4, y - 8, settings_.rulerWidth - 8, 16));
        }
    }
    for (int day = 0; day <= settings_.dayCount; ++day) {
        const int x = settings_.rulerWidth + day * dayWidth();
        painter.fillRect(QRect(x, top, 1, area.height() - top), colors.divider);
    }
}

void EventTimeSlotView::paintHeader(QPainter& painter, const QRect& area) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(theme);
    const int headerHeight = settings_.dayHeaderHeight;
    const int stripBottom = hoursTop();
    // An opaque fill over what the ruler painted above the grid, which is why the header comes
    // after it.
    painter.fillRect(QRect(0, 0, area.width(), stripBottom), theme.colorScheme.surface);
    if (headerHeight > 0) {
        const QString localeName = CalendarDateFormat::localeNameOf(this);
        const QDate today = time_.now().toLocalTime().date();
        const QFont weekdayFont = AppTheme::font(theme, AppTextStyle{11, 500, 1.0});
        const QFont dayFont = AppTheme::font(theme, AppTextStyle{16, 600, 1.0});
        const int width = dayWidth();
        for (int day = 0; day < settings_.dayCount; ++day) {
            const QDate date = first_.addDays(day);
            const QRect cell(settings_.rulerWidth + day * width, 0, width, headerHeight);
            const bool isToday = date == today;
            if (headerHeight >= 44) {
                painter.setFont(weekdayFont);
                painter.setPen(theme.colorScheme.onSurfaceVariant());
                painter.drawText(QRect(cell.left(), 2, width, 16), Qt::AlignCenter,
                                 CalendarDateFormat::format(date, u"EEE", localeName).toUpper());
                const QRect disc(cell.center().x() - 13, 20, 26, 26);
                if (isToday) {
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(QColor::fromRgba(kTimeSlotTodayFill));
                    painter.drawEllipse(disc);
                }
                painter.setFont(dayFont);
                painter.setPen(isToday ? QColor(Qt::white) : theme.colorScheme.onSurface);
                painter.drawText(disc, Qt::AlignCenter,
                                 CalendarDateFormat::format(date, u"d", localeName));
            } else {
                // The preview's short header: one line, today's in the brand colour.
                painter.setFont(AppTheme::font(theme, AppTextStyle{12, isToday ? 600 : 500, 1.0}));
                painter.setPen(isToday ? QColor::fromRgba(kTimeSlotTodayFill)
                                       : theme.colorScheme.onSurface);
                painter.drawText(cell, Qt::AlignCenter,
                                 CalendarDateFormat::format(date, u"EEE d", localeName));
            }
        }
        painter.fillRect(QRect(0, headerHeight - 1, area.width(), 1), colors.divider);
    }
    // True only when there are all-day lanes; without them the header's own divider already marks
    // the edge.
    if (stripBottom > headerHeight) {
        painter.fillRect(QRect(0, stripBottom - 1, area.width(), 1), colors.divider);
    }
}

void EventTimeSlotView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QRect area = viewport()->rect();
    painter.fillRect(area, theme.colorScheme.surface);
    const int offset = verticalScrollBar()->value();
    const int top = hoursTop();
    const QString localeName = CalendarDateFormat::localeNameOf(this);
    paintRuler(painter, area, offset);

    painter.save();
    // Keeps scrolled tiles and the current-time line off the header and the hour ruler.
    painter.setClipRect(QRect(settings_.rulerWidth, top, area.width(), area.height() - top));
    for (int i = 0; i < int(tiles_.size()); ++i) {
        if (tiles_[i].allDay) {
            continue;
        }
        const QRect rect = tileRect(i);
        if (rect.bottom() >= top && rect.top() <= area.bottom()) {
            drawer_(painter, rect, tileAppointment(i), tileTexts_[i], localeName);
        }
    }
    const QDateTime now = time_.now().toLocalTime();
    const qint64 todayIndex = first_.daysTo(now.date());
    // The line is drawn only when today is among the shown days. At 10:30 with 50-pixel hours it
    // lies 525 pixels down the grid.
    if (todayIndex >= 0 && todayIndex < settings_.dayCount) {
        const int x = settings_.rulerWidth + int(todayIndex) * dayWidth();
        const int y = top + minutesInto(now.date(), now) * settings_.hourHeight / 60 - offset;
        painter.fillRect(QRect(x, y - 1, dayWidth(), 2), theme.colorScheme.error);
    }
    painter.restore();

    // Comes after the restore, since the grid's clip would cut the header away, and before the
    // all-day tiles, since it fills the strip they lie on.
    paintHeader(painter, area);
    for (int i = 0; i < int(tiles_.size()); ++i) {
        if (tiles_[i].allDay) {
            drawer_(painter, tileRect(i), tileAppointment(i), tileTexts_[i], localeName);
        }
    }
}

void EventTimeSlotView::drawPanelTile(QPainter& painter, const QRect& box,
                                      const CalendarAppointment& appointment, TileTextLines& lines,
                                      const QString& localeName) {
    const QPaintDevice* device = painter.device();
    painter.save();
    drawTileBox(painter, box, appointment.color);
    // Intersecting keeps the clip set by paintEvent(); replacing it would let a half-scrolled
    // tile's text run over the header.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setPen(Qt::white);
    const TileFonts& fonts = tileFonts();
    const QFont& titleFont = fonts.title;
    const QFont& timeFont = fonts.small;
    const int inner = box.width() - 8;
    // A box under 20 pixels high has no room for the 3-pixel margin, so the title starts at its
    // top edge.
    const int titleTop = box.height() < 20 ? box.top() : box.top() + 3;
    lines.line(0, appointment.subject, titleFont, inner, device)
        .draw(painter, QRectF(box.left() + 4, titleTop, inner, qMin(16, box.height())));
    // The time row takes pixels 19 to 33 of the box, so it needs a height of 34. It gives the
    // whole event's times, even on a tile cut at midnight.
    if (box.height() >= 34 && !appointment.isAllDay) {
        const QString when = CalendarDateFormat::format(appointment.start, u"h:mm a", localeName) +
                             QStringLiteral(" - ") +
                             CalendarDateFormat::format(appointment.end, u"h:mm a", localeName);
        painter.setPen(QColor(255, 255, 255, 179));
        lines.line(1, when, timeFont, inner, device)
            .draw(painter, QRectF(box.left() + 4, box.top() + 19, inner, 14));
    }
    painter.restore();
}
