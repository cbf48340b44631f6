/*
 * Paints one day's events as fixed-height rows and turns a click or an accessibility press on a
 * row into one callback. rowRect gives the geometry for painting, hit testing and the accessible
 * boxes, so the three stay in step. A left-button release finds its row and goes through
 * pressShownItem, the same way in that shownItem's clients use. The event list is set once in the
 * constructor, and the fixed height follows from it.
 */
#include "features/event_calendar/presentation/widgets/day_event_rows.h"

#include "features/event_calendar/presentation/widgets/calendar_date_format.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QMouseEvent>
#include <QPainter>

DayEventRows::DayEventRows(const QList<EventCalendarUiModel>& events,
                           std::function<void(const EventCalendarUiModel&)> onEventTap,
                           QWidget* parent)
    : QWidget(parent), events_(events), onEventTap_(std::move(onEventTap)), texts_(events.size()) {
    installPaintedCalendarItemsAccessible();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QSize DayEventRows::sizeHint() const {
    const int rows = rowCount();
    // Three rows take 3 * 40 + 2 * 12 = 144. No rows is a case of its own, as the gap term would
    // otherwise make the height -12.
    return QSize(300, rows == 0 ? 0 : rows * rowHeight + (rows - 1) * gap);
}

QRect DayEventRows::rowRect(int row) const {
    return QRect(0, row * (rowHeight + gap), width(), rowHeight);
}

QString DayEventRows::rowDateText(int row) const {
    return CalendarDateFormat::format(events_[row].start.toLocalTime(), u"d MMMM yyyy", this);
}

bool DayEventRows::shownItem(int slot, PaintedCalendarItem* item, QRect* box) const {
    if (slot < 0 || slot >= rowCount()) {
        return false;
    }
    item->name = events_[slot].title;
    item->description = UtilDateTimeParser::formatDateShortAmPm(events_[slot].start);
    *box = rowRect(slot);
    return true;
}

void DayEventRows::pressShownItem(int slot) {
    if (slot >= 0 && slot < rowCount() && onEventTap_) {
        // The copy stays valid while the callback runs, even if the callback deletes this widget
        // and its list.
        const EventCalendarUiModel tapped = events_[slot];
        onEventTap_(tapped);
    }
}

void DayEventRows::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A release in the 12 px gap between two rows matches no rectangle and does nothing.
    for (int row = 0; row < rowCount(); ++row) {
        if (rowRect(row).contains(event->position().toPoint())) {
            pressShownItem(row);
            return;
        }
    }
}

void DayEventRows::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QFont titleFont = AppTheme::font(theme, AppTextStyle{16, 600, 1.0});
    const QFont dateFont = AppTheme::font(theme, AppTextStyle{12, 400, 1.0});
    for (int row = 0; row < rowCount(); ++row) {
        const QRect box = rowRect(row);
        if (!box.intersects(event->rect())) {
            continue;
        }
        painter.fillRect(QRect(box.left(), box.top() + 2, 3, 36), events_[row].color);
        // The text starts 12 px right of the 3 px bar; in a 300 px wide row it gets 285 px.
        const int left = box.left() + 15;
        const int inner = box.width() - left;
        painter.setPen(theme.colorScheme.onSurface);
        texts_[row]
            .line(0, events_[row].title, titleFont, inner, this)
            .draw(painter, QRectF(left, box.top(), inner, 22));
        painter.setPen(theme.colorScheme.onSurfaceVariant());
        texts_[row]
            .line(1, rowDateText(row), dateFont, inner, this)
            .draw(painter, QRectF(left, box.top() + 22, inner, 18));
    }
}
