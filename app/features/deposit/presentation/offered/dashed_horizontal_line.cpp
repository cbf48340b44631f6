/*
 * Paints a row of dashes across the width of the widget, asking the theme for the color at each
 * paint. The positions come from dashes(), which is plain arithmetic on the width.
 */
#include "features/deposit/presentation/offered/dashed_horizontal_line.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>

#include <algorithm>

DashedHorizontalLine::DashedHorizontalLine(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Mouse events pass through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QList<QPair<qreal, qreal>> DashedHorizontalLine::dashes(qreal width) {
    QList<QPair<qreal, qreal>> result;
    for (qreal x = 0; x < width; x += dash + gap) {
        // A width of 10 gives 0 to 4 and 8 to 10, the second cut from 12.
        result.append({x, std::min(x + dash, width)});
    }
    return result;
}

QColor DashedHorizontalLine::color() const {
    const AppThemeData& theme = ThemeController::themeOf(this);
    return theme.isDark() ? theme.colorScheme.surfaceContainerHigh() : QColor::fromRgba(0xFFE6E7F0);
}

void DashedHorizontalLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor ink = color();
    // Centers the line; the fixed height of 1 gives 0.
    const qreal y = (height() - 1) / 2.0;
    for (const auto& [from, to] : dashes(width())) {
        painter.fillRect(QRectF(from, y, to - from, 1), ink);
    }
}
