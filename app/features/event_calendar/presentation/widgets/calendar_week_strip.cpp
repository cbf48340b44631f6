/*
 * Draws a week as seven painted cells and handles mouse, keyboard and accessibility input on them
 * without child widgets. Two dates carry the state: the focus date and the Sunday that begins its
 * week, from which each cell's date is counted. Input only reports a date through the callback;
 * the strip moves when the owner answers with setFocusDate, the one place that sets both dates.
 * Painting, hit testing and the accessible items share dayRect, so they agree on where a day lies.
 */
#include "features/event_calendar/presentation/widgets/calendar_week_strip.h"

#include "features/event_calendar/presentation/widgets/calendar_date_format.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr QRgb kWeekStripFocusFill = 0xFF1D2AA6;

} // namespace

CalendarWeekStrip::CalendarWeekStrip(QDate focusDate, std::function<void(QDate)> onDateChanged,
                                     QWidget* parent)
    : QWidget(parent), onDateChanged_(std::move(onDateChanged)) {
    setFixedHeight(64);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    installPaintedCalendarItemsAccessible();
    // Going through the setter fills sunday_ and the accessible name along with the focus date.
    setFocusDate(focusDate);
}

bool CalendarWeekStrip::shownItem(int slot, PaintedCalendarItem* item, QRect* box) const {
    // Slots outside 0 to 6 are refused, and the item and box are then left untouched.
    if (slot < 0 || slot >= 7) {
        return false;
    }
    const QDate date = day(slot);
    item->name = CalendarDateFormat::format(date, u"EEEE, MMMM d", this);
    item->description = QString();
    *box = dayRect(slot);
    return true;
}

void CalendarWeekStrip::pressShownItem(int slot) {
    if (slot >= 0 && slot < 7 && onDateChanged_) {
        onDateChanged_(day(slot));
    }
}

void CalendarWeekStrip::keyPressEvent(QKeyEvent* event) {
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        // On Sunday this gives -1, which addDays below turns into the Saturday before; Right on
        // Saturday gives 7, the following Sunday.
        target = focusIndex() - 1;
        break;
    case Qt::Key_Right:
        target = focusIndex() + 1;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = 6;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Past the week's ends the strip moves on to the next week.
    if (onDateChanged_) {
        onDateChanged_(sunday_.addDays(target));
    }
}

void CalendarWeekStrip::setFocusDate(QDate date) {
    focus_ = date;
    // Monday is 1 … Sunday 7; the week starts on Sunday.
    sunday_ = date.addDays(-(date.dayOfWeek() % 7));
    setAccessibleName(CalendarDateFormat::format(focus_, u"EEEE, MMMM d", this));
    update();
}

QRect CalendarWeekStrip::dayRect(int index) const {
    // Both edges come from the full width, so rounding leaves no gaps and the last cell ends
    // exactly at the strip's edge. At 360 px, cell 0 spans 0 to 51 and is 51 wide, while cell 6
    // starts at 308 and is 52 wide.
    const int left = index * width() / 7;
    // One pixel less in height leaves the bottom row to the border line.
    return QRect(left, 0, (index + 1) * width() / 7 - left, height() - 1);
}

void CalendarWeekStrip::mouseReleaseEvent(QMouseEvent* event) {
    for (int index = 0; index < 7; ++index) {
        // The cells do not overlap, so the first hit is the only one; a release on the border line
        // or outside the strip reports nothing.
        if (dayRect(index).contains(event->position().toPoint())) {
            if (onDateChanged_) {
                onDateChanged_(day(index));
            }
            return;
        }
    }
}

void CalendarWeekStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(theme);
    const QString localeName = CalendarDateFormat::localeNameOf(this);
    const QFont weekdayFont = AppTheme::font(theme, AppTextStyle{11, 500, 1.0});
    const QFont dayFont = AppTheme::font(theme, AppTextStyle{13, 600, 1.0});
    painter.setRenderHint(QPainter::Antialiasing);
    for (int index = 0; index < 7; ++index) {
        const QRect cell = dayRect(index);
        const QDate date = day(index);
        const bool focused = date == focus_;
        painter.setFont(weekdayFont);
        painter.setPen(theme.colorScheme.onSurfaceVariant());
        painter.drawText(QRect(cell.left(), 6, cell.width(), 16), Qt::AlignCenter,
                         CalendarDateFormat::format(date, u"EEE", localeName).toUpper());
        // The 26-px disc takes y 28 to 54, below the weekday text, which ends at 22.
        const QRect disc(cell.center().x() - 13, 28, 26, 26);
        if (focused) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(kWeekStripFocusFill));
            painter.drawEllipse(disc);
            if (hasFocus()) {
                // Where the keyboard is: a ring around the focus day.
                painter.setBrush(Qt::NoBrush);
                painter.setPen(QPen(QColor::fromRgba(kWeekStripFocusFill), 2));
                // Three pixels out with a 2-px pen leaves a 2-px gap between disc and ring, so the
                // ring stays visible although both have the same colour.
                painter.drawEllipse(QRectF(disc).adjusted(-3, -3, 3, 3));
            }
        }
        painter.setFont(dayFont);
        // Set anew for each day, because the focused cell's disc and ring leave another pen
        // behind.
        painter.setPen(focused ? QColor(Qt::white) : theme.colorScheme.onSurface);
        painter.drawText(disc, Qt::AlignCenter, CalendarDateFormat::format(date, u"d", localeName));
    }
    painter.fillRect(QRect(0, height() - 1, width(), 1), colors.subtleBorder);
}
