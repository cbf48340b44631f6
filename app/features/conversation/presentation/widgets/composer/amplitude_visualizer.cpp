/*
 * Draws the most recent levels as bars lined up against the right edge. setLevels stores a changed
 * list and schedules a repaint, and paintEvent gets its rectangles from barRects, which depends on
 * nothing but its arguments.
 */
#include "features/conversation/presentation/widgets/composer/amplitude_visualizer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

AmplitudeVisualizer::AmplitudeVisualizer(QWidget* parent) : QWidget(parent) {
    setFixedHeight(heightPx);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AmplitudeVisualizer::setLevels(QList<double> levels) {
    if (levels != levels_) {
        levels_ = std::move(levels);
        update();
    }
}

QList<QRectF> AmplitudeVisualizer::barRects(const QList<double>& levels, const QSizeF& size) {
    QList<QRectF> bars;
    const int slotCount = int(std::floor(size.width() / slotPx));
    if (slotCount <= 0 || levels.isEmpty()) {
        return bars;
    }
    // Keeps the tail of the list: 60 px has 10 slots, so of 14 levels the indexes 4 to 13 are
    // drawn.
    const qsizetype n = std::min<qsizetype>(slotCount, levels.size());
    const qsizetype first = levels.size() - n;
    for (qsizetype i = 0; i < n; ++i) {
        const double level = std::clamp(levels[first + i], 0.0, 1.0);
        const qreal h = level * (size.height() - 4) + 4;
        // In 60 px, three levels start at x 42, 48 and 54. At a height of 30, level 0.5 gives a
        // bar of 0.5 * 26 + 4 = 17 px with its top at 6.5.
        bars << QRectF(size.width() - n * slotPx + i * slotPx, (size.height() - h) / 2, barWidthPx,
                       h);
    }
    return bars;
}

void AmplitudeVisualizer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFFA02CF9));
    for (const QRectF& bar : barRects(levels_, QSizeF(size()))) {
        painter.drawRoundedRect(bar, 1.5, 1.5);
    }
}
