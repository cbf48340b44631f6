/*
 * Paints one month as a grid of days and reports taps on those that are not past. Painting and hit
 * testing both use dayRect(), so the cell that is drawn is the cell that is pressed. A tap does
 * not change the selection here: the owner receives dayTapped and calls setMonth() to show the new
 * state.
 */
#include "common_widget/schedule/schedule_calendar_grid.h"

#include "common_widget/brand_accent.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr qreal kPastOpacity = 0.35;
constexpr qreal kDayRadius = 8;

} // namespace

ScheduleCalendarGrid::ScheduleCalendarGrid(QWidget* parent) : QWidget(parent) {
    // Without tracking, move events come only while a button is held, and the cursor would not
    // change on hover.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(QStringLiteral("Calendar"));
}

void ScheduleCalendarGrid::setMonth(QDate month, QDate today, QDate selected) {
    month_ = QDate(month.year(), month.month(), 1);
    today_ = today;
    selected_ = selected;
    // The new month may need another number of rows, so the layout has to ask for the height
    // again.
    updateGeometry();
    update();
}

int ScheduleCalendarGrid::leadingCells(QDate firstOfMonth) {
    return firstOfMonth.dayOfWeek() % 7;
}

// Adding 6 rounds the division up: 30 days starting on a Saturday give (6 + 30 + 6) / 7 = 6 rows.
int ScheduleCalendarGrid::rows() const {
    return (leadingCells(month_) + month_.daysInMonth() + 6) / 7;
}

// Seven cells share what six gaps leave: a width of 340 gives 316 / 7, about 45.1.
qreal ScheduleCalendarGrid::cellWidth(int width) const {
    return (width - 6 * kSpacing) / 7.0;
}

int ScheduleCalendarGrid::heightForWidth(int width) const {
    const qreal cellHeight = cellWidth(width) / kCellAspect;
    return qCeil(rows() * cellHeight + (rows() - 1) * kSpacing);
}

QSize ScheduleCalendarGrid::sizeHint() const {
    const int width = 340;
    return QSize(width, heightForWidth(width));
}

QRect ScheduleCalendarGrid::dayRect(int day) const {
    if (!month_.isValid() || day < 1 || day > month_.daysInMonth()) {
        return QRect();
    }
    // In a month that starts on a Wednesday, day 15 is cell 3 + 14 = 17, so column 3 of row 2,
    // both counted from 0.
    const int cell = leadingCells(month_) + day - 1;
    const qreal w = cellWidth(width());
    const qreal h = w / kCellAspect;
    return QRectF((cell % 7) * (w + kSpacing), (cell / 7) * (h + kSpacing), w, h).toRect();
}

// The gaps between cells belong to no day. Before a month is set, the loop has no days to visit
// and the result is 0.
int ScheduleCalendarGrid::dayAt(const QPoint& pos) const {
    for (int day = 1; day <= month_.daysInMonth(); ++day) {
        if (dayRect(day).contains(pos)) {
            return day;
        }
    }
    return 0;
}

// Today itself is not past and can still be picked.
bool ScheduleCalendarGrid::isPast(int day) const {
    return QDate(month_.year(), month_.month(), day) < today_;
}

void ScheduleCalendarGrid::paintEvent(QPaintEvent*) {
    if (!month_.isValid()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor brand = QColor::fromRgba(kBrandColor);
    const QColor tint = appColors(this).brandTintBg;
    const QColor text = palette().color(QPalette::Text);
    QFont font = withTextStyle(this->font(), appTextTheme(this).labelLarge);
    painter.setFont(font);
    for (int day = 1; day <= month_.daysInMonth(); ++day) {
        const QDate date(month_.year(), month_.month(), day);
        const bool selected = date == selected_;
        // The painter keeps its opacity, so it is set for each day; it fades the cell and its
        // number together.
        painter.setOpacity(isPast(day) ? kPastOpacity : 1.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected ? brand : tint);
        const QRect rect = dayRect(day);
        painter.drawRoundedRect(rect, kDayRadius, kDayRadius);
        painter.setPen(selected ? QColor(Qt::white) : text);
        painter.drawText(rect, Qt::AlignCenter, QString::number(day));
    }
}

void ScheduleCalendarGrid::mouseMoveEvent(QMouseEvent* event) {
    const int day = dayAt(event->position().toPoint());
    setCursor(day > 0 && !isPast(day) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void ScheduleCalendarGrid::mouseReleaseEvent(QMouseEvent* event) {
    const int day = dayAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && day > 0 && !isPast(day)) {
        emit dayTapped(QDate(month_.year(), month_.month(), day));
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
