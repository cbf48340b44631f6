#include "features/conversation/presentation/widgets/chat_page/date_separator.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kDateSeparatorGap = 16;
}

DateSeparator::DateSeparator(const QDate& day, QWidget* parent) : QWidget(parent), day_(day) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(dayLabel(day_));
}

void DateSeparator::setDay(const QDate& day) {
    if (day_ == day) {
        return;
    }
    day_ = day;
    setAccessibleName(dayLabel(day_));
    update();
}

QString DateSeparator::dayLabel(const QDate& day) {
    return QLocale().toString(day, QStringLiteral("d MMM yyyy"));
}

QSize DateSeparator::dayPillSize(const QFontMetrics& metrics, const QString& text) {
    return {metrics.horizontalAdvance(text) + 24, metrics.height() + 8};
}

void DateSeparator::paintDayPill(QPainter& painter, const QRect& area, const QString& text,
                                 const QPalette& palette) {
    QPainterPath pill;
    pill.addRoundedRect(QRectF(area), area.height() / 2.0, area.height() / 2.0);
    painter.fillPath(pill, palette.color(QPalette::AlternateBase));
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawPath(pill);
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(area, Qt::AlignCenter, text);
}

QSize DateSeparator::sizeHint() const {
    return {200, dayPillSize(fontMetrics(), dayLabel(day_)).height() + 2 * kDateSeparatorGap};
}

void DateSeparator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString text = dayLabel(day_);
    const QSize pill = dayPillSize(fontMetrics(), text);
    const QRect pillRect(QPoint((width() - pill.width()) / 2, (height() - pill.height()) / 2),
                         pill);
    const int y = height() / 2;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(8, y, pillRect.left() - 8, y);
    painter.drawLine(pillRect.right() + 8, y, width() - 8, y);
    paintDayPill(painter, pillRect, text, palette());
}
