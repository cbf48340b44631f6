/*
 * Paints a month as a grid of six weeks with event bars in the day cells, and hit-tests the mouse
 * against the same computed rectangles it paints. The controller owns the date: paging sets its
 * display date, and its signal returns to followController(), which moves the grid, lays out again
 * and reports the visible dates. layOut() sorts appointments into days as indices into
 * appointments_, so it must run whenever that vector or the first visible day changes. How many
 * bars fit is worked out on demand from the current size, so a resize needs no new layout.
 */
#include "features/event_calendar/presentation/widgets/month_calendar_view.h"

#include "features/event_calendar/presentation/widgets/calendar_controller.h"
#include "features/event_calendar/presentation/widgets/calendar_date_format.h"
#include "framework/async/time_source.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

namespace {

constexpr QRgb kMonthTodayLight = 0xFF1D2AA6;
constexpr QRgb kMonthTodayDark = 0xFF3343C6;
constexpr int kMonthSwipeDistance = 40;
constexpr double kEndedBarOpacity = 0.45;

QDate firstOfMonth(QDate date) {
    return QDate(date.year(), date.month(), 1);
}

} // namespace

MonthCalendarView::MonthCalendarView(CalendarController& controller, TimeSource& time,
                                     QWidget* parent)
    : QWidget(parent), controller_(controller), time_(time) {
    installPaintedCalendarItemsAccessible();
    // Qt no longer clears the background with this attribute, so paintEvent() has to fill the
    // whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    month_ = firstOfMonth(controller_.displayDate());
    // Steps back to the Sunday on or before the 1st. If the 1st is a Wednesday (3), the grid
    // starts three days earlier; if it is a Sunday, 7 % 7 is 0 and the grid starts on the 1st.
    first_ = month_.addDays(-(month_.dayOfWeek() % 7));
    layOut();
    connect(&controller_, &CalendarController::displayDateChanged, this,
            [this] { followController(); });
    connect(&controller_, &CalendarController::selectedDateChanged, this, [this] { update(); });
}

void MonthCalendarView::followController() {
    const QDate month = firstOfMonth(controller_.displayDate());
    // A display date moving within the same month changes nothing in the grid, so it causes
    // neither a layout nor a callback.
    if (month == month_) {
        return;
    }
    month_ = month;
    // Weeks start on Sunday: Monday is 1 … Sunday 7.
    first_ = month_.addDays(-(month_.dayOfWeek() % 7));
    layOut();
    update();
    // Called last, when month, first day and layout already agree, so the callback may hand in new
    // appointments through setAppointments().
    if (onViewChanged_) {
        onViewChanged_(visibleDates());
    }
}

void MonthCalendarView::setAppointments(std::vector<CalendarAppointment> appointments) {
    appointments_ = std::move(appointments);
    layOut();
    update();
}

void MonthCalendarView::setMaxBars(int bars) {
    // The upper bound matches the four lines a TileTextLines holds per cell, as the bar number is
    // used as the line index. No layout is needed: days_ keeps every event of a day and
    // shownBars() applies the limit.
    maxBars_ = std::clamp(bars, 1, 4);
    update();
}

void MonthCalendarView::setOnTap(std::function<void(QDate, const CalendarAppointment*)> callback) {
    onTap_ = std::move(callback);
}

void MonthCalendarView::setOnViewChanged(std::function<void(const QList<QDate>&)> callback) {
    onViewChanged_ = std::move(callback);
}

QList<QDate> MonthCalendarView::visibleDates() const {
    QList<QDate> dates;
    dates.reserve(dayCount);
    for (int i = 0; i < dayCount; ++i) {
        dates.append(first_.addDays(i));
    }
    return dates;
}

void MonthCalendarView::page(int direction) {
    // Counts from the 1st of the month, so a short month never shortens the day. Zero counts as
    // forward.
    controller_.setDisplayDate(month_.addMonths(direction < 0 ? -1 : 1));
}

void MonthCalendarView::layOut() {
    ++layoutCount_;
    for (std::vector<int>& day : days_) {
        day.clear();
    }
    const QDate last = first_.addDays(dayCount - 1);
    for (int index = 0; index < int(appointments_.size()); ++index) {
        const CalendarAppointment& appointment = appointments_[index];
        if (!appointment.start.isValid()) {
            continue;
        }
        const auto [from, to] = daySpanOf(appointment);
        // Events far outside the six weeks cost nothing more.
        if (to < first_ || from > last) {
            continue;
        }
        // Clamping to the grid keeps the index below within 0 to dayCount - 1. An event that began
        // two days before the grid and ends on its third day lands in cells 0, 1 and 2. Bars in a
        // cell follow the order of appointments_.
        for (QDate day = std::max(from, first_); day <= std::min(to, last); day = day.addDays(1)) {
            days_[first_.daysTo(day)].push_back(index);
        }
    }
    // The shaped texts are kept by cell and bar number, and after a layout those places may belong
    // to other events.
    for (TileTextLines& texts : barTexts_) {
        texts = TileTextLines();
    }
}

int MonthCalendarView::dayIndex(QDate date) const {
    const qint64 index = first_.daysTo(date);
    return index >= 0 && index < dayCount ? int(index) : -1;
}

QRect MonthCalendarView::cellRectAt(int index) const {
    const int column = index % 7;
    const int row = index / 7;
    // Multiplying before dividing spreads the leftover pixels and makes neighbours share an edge.
    // At a width of 100, column 0 spans 0 to 14, column 3 spans 42 to 57 and column 6 ends exactly
    // at 100.
    const int left = column * width() / 7;
    const int right = (column + 1) * width() / 7;
    const int top = row * height() / 6;
    const int bottom = (row + 1) * height() / 6;
    return QRect(left, top, right - left, bottom - top);
}

QRect MonthCalendarView::cellRect(QDate date) const {
    const int index = dayIndex(date);
    return index < 0 ? QRect() : cellRectAt(index);
}

int MonthCalendarView::shownBars(int index) const {
    const QRect cell = cellRectAt(index);
    // The last bar needs no gap below it, so one gap is added to the free height before dividing.
    // If bars were 14 high with gaps of 2, 46 free pixels would give 48 / 16 = 3 bars. A cell too
    // low for its number gives 0.
    const int room = qMax(0, (cell.height() - barsTop + barGap) / (barHeight + barGap));
    return std::min({int(days_[index].size()), maxBars_, room});
}

int MonthCalendarView::barCount(QDate date) const {
    const int index = dayIndex(date);
    return index < 0 ? 0 : shownBars(index);
}

QRect MonthCalendarView::barRectAt(int index, int bar) const {
    const QRect cell = cellRectAt(index);
    return QRect(cell.left() + 2, cell.top() + barsTop + bar * (barHeight + barGap),
                 cell.width() - 4, barHeight);
}

QRect MonthCalendarView::barRect(QDate date, int bar) const {
    const int index = dayIndex(date);
    return index < 0 ? QRect() : barRectAt(index, bar);
}

// The date must lie in the grid and the bar must exist on that day; unlike in barRect(), nothing
// is checked here.
const CalendarAppointment& MonthCalendarView::barAppointment(QDate date, int bar) const {
    return appointments_[days_[dayIndex(date)][bar]];
}

bool MonthCalendarView::isEndedBar(QDate date, int bar) const {
    // Strict comparison: an event ending at this very moment does not count as ended yet.
    return barAppointment(date, bar).end < time_.now();
}

// Lists (cell, bar) pairs day by day, then top to bottom. A slot number is a position in this
// list, so the three item methods below must all use it, and a slot may mean another bar after a
// resize or a new layout.
std::vector<std::pair<int, int>> MonthCalendarView::drawnBars() const {
    std::vector<std::pair<int, int>> bars;
    for (int index = 0; index < dayCount; ++index) {
        for (int bar = 0; bar < shownBars(index); ++bar) {
            bars.emplace_back(index, bar);
        }
    }
    return bars;
}

int MonthCalendarView::shownItemCount() const {
    return int(drawnBars().size());
}

bool MonthCalendarView::shownItem(int slot, PaintedCalendarItem* item, QRect* box) const {
    const std::vector<std::pair<int, int>> bars = drawnBars();
    if (slot < 0 || slot >= int(bars.size())) {
        return false;
    }
    const auto [index, bar] = bars[slot];
    const CalendarAppointment& appointment = appointments_[days_[index][bar]];
    item->name = appointment.subject;
    item->description = UtilDateTimeParser::formatDateShortAmPm(appointment.model.start) +
                        QStringLiteral(" - ") +
                        UtilDateTimeParser::formatDateShortAmPm(appointment.model.end);
    *box = barRectAt(index, bar);
    return true;
}

void MonthCalendarView::pressShownItem(int slot) {
    const std::vector<std::pair<int, int>> bars = drawnBars();
    if (slot < 0 || slot >= int(bars.size()) || !onTap_) {
        return;
    }
    const auto [index, bar] = bars[slot];
    // A copy, because the callback may replace appointments_ and would otherwise be left with a
    // dangling pointer. The pointer passed on is valid only during the call.
    const CalendarAppointment tapped = appointments_[days_[index][bar]];
    onTap_(first_.addDays(index), &tapped);
}

void MonthCalendarView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::LanguageChange) {
        for (TileTextLines& texts : barTexts_) {
            texts = TileTextLines();
        }
        update();
    }
}

void MonthCalendarView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        swiping_ = false;
        pressPos_ = event->position().toPoint();
    }
}

void MonthCalendarView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint moved = event->position().toPoint() - pressPos_;
    // A swipe needs 40 pixels sideways and more sideways than vertical movement: 45 across and 20
    // down counts, 45 across and 50 down does not. Once set, the flag stays until release.
    if (pressed_ && std::abs(moved.x()) >= kMonthSwipeDistance &&
        std::abs(moved.x()) > std::abs(moved.y())) {
        swiping_ = true;
    }
}

void MonthCalendarView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        return;
    }
    pressed_ = false;
    const QPoint pos = event->position().toPoint();
    if (swiping_) {
        swiping_ = false;
        // The direction comes from where the button is released relative to the press; ending to
        // the left shows the next month.
        page(pos.x() < pressPos_.x() ? 1 : -1);
        return;
    }
    for (int index = 0; index < dayCount; ++index) {
        if (!cellRectAt(index).contains(pos)) {
            continue;
        }
        // Holds a copy for the same reason as in pressShownItem(). It stays empty when the tap
        // misses the bars, and the callback then gets the day with a null appointment.
        std::optional<CalendarAppointment> tapped;
        for (int bar = 0; bar < shownBars(index); ++bar) {
            if (barRectAt(index, bar).contains(pos)) {
                tapped = appointments_[days_[index][bar]];
                break;
            }
        }
        if (onTap_) {
            onTap_(first_.addDays(index), tapped ? &*tapped : nullptr);
        }
        return;
    }
}

void MonthCalendarView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (std::abs(delta.x()) <= std::abs(delta.y())) {
        // Mostly vertical scrolling is left to the parent widget.
        event->ignore();
        return;
    }
    // Touchpads send small steps, so they are summed until they reach 120, one notch of a usual
    // wheel. Four steps of -30 turn one page forward; the sum then restarts at zero, dropping what
    // exceeded the threshold.
    wheelX_ += delta.x();
    if (std::abs(wheelX_) >= 120) {
        page(wheelX_ < 0 ? 1 : -1);
        wheelX_ = 0;
    }
    event->accept();
}

void MonthCalendarView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(theme);
    const bool dark = theme.isDark();
    painter.fillRect(event->rect(), theme.colorScheme.surface);
    const QString localeName = CalendarDateFormat::localeNameOf(this);
    const QDateTime now = time_.now();
    const QDate today = now.toLocalTime().date();
    const QDate selected = controller_.selectedDate();
    const QFont numberFont = AppTheme::font(theme, AppTextStyle{14, 400, 1.0});
    const QFont todayFont = AppTheme::font(theme, AppTextStyle{14, 700, 1.0});
    const QFont barFont = AppTheme::font(theme, AppTextStyle{10, 500, 1.0});
    const QColor secondary = theme.colorScheme.onSurfaceVariant();
    const QColor border = colors.subtleBorder;
    const QLocale locale = CalendarDateFormat::locale(localeName);

    for (int index = 0; index < dayCount; ++index) {
        const QRect cell = cellRectAt(index);
        if (!cell.intersects(event->rect())) {
            continue;
        }
        const QDate date = first_.addDays(index);
        // Borders as one-pixel fills: the right and bottom edges of every cell.
        painter.fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), border);
        painter.fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), border);
        // Cells draw just their right and bottom edges, so the first row adds the top line, and
        // the first column below adds the left one.
        if (index < 7) {
            painter.fillRect(QRect(cell.left(), cell.top(), cell.width(), 1), border);
        }
        if (index % 7 == 0) {
            painter.fillRect(QRect(cell.left(), cell.top(), 1, cell.height()), border);
        }
        const QRect number(cell.center().x() - 12, cell.top() + 3, 24, 24);
        const QString day = locale.toString(date.day());
        if (date == today) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(dark ? kMonthTodayDark : kMonthTodayLight));
            painter.drawEllipse(number);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setFont(todayFont);
            painter.setPen(Qt::white);
        } else {
            painter.setFont(numberFont);
            painter.setPen(date.month() == month_.month() ? theme.colorScheme.onSurface
                                                          : secondary);
        }
        painter.drawText(number, Qt::AlignCenter, day);
        if (date == selected) {
            painter.setPen(QPen(colors.accent, 1.5, Qt::DotLine));
            // The brush must be reset, since today's disc or an earlier bar may have left a fill
            // that would cover the cell.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(cell).adjusted(2, 2, -3, -3));
        }
        const int bars = shownBars(index);
        for (int bar = 0; bar < bars; ++bar) {
            const CalendarAppointment& appointment = appointments_[days_[index][bar]];
            const QRect box = barRectAt(index, bar);
            const bool ended = appointment.end < now;
            QColor color = appointment.color;
            painter.setRenderHint(QPainter::Antialiasing);
            if (ended) {
                // Scales the event's own opacity, so an opaque colour ends up at 0.45 and a
                // translucent one gets fainter still.
                color.setAlphaF(color.alphaF() * kEndedBarOpacity);
                painter.setPen(QPen(color, 1));
                painter.setBrush(Qt::NoBrush);
                // The half-pixel inset centres the one-pixel outline on whole pixels inside the
                // bar's box.
                painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
                painter.setPen(dark ? secondary : color);
            } else {
                painter.setPen(Qt::NoPen);
                painter.setBrush(color);
                painter.drawRoundedRect(box, 3, 3);
                painter.setPen(Qt::white);
            }
            painter.setRenderHint(QPainter::Antialiasing, false);
            // Leaves 4 pixels on each side for the text: a cell 100 wide has a bar of 96 and a
            // text width of 88.
            const int inner = box.width() - 8;
            barTexts_[index]
                .line(bar, appointment.subject, barFont, inner, this)
                .draw(painter, QRectF(box.left() + 4, box.top(), inner, box.height()));
        }
    }
}
