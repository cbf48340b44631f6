/*
 * Draws token use per day as a bar chart with its own painter code and no child widgets. The
 * constructor stores the points and sums them up for the accessible name; paintEvent() fills the
 * rounded background and hands the rest to paintChart(). That method scales the bars to the
 * largest value through barHeight() and picks the dates to print through labelledBars(). It takes
 * the points, colour and fonts as arguments, so it does not depend on the widget's own points.
 */
#include "features/token_management/presentation/widgets/token_daily_usage_chart.h"

#include "features/token_management/presentation/widgets/token_usage_labels.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/token_amount_formatter.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

TokenDailyUsageChart::TokenDailyUsageChart(QList<TokenConsumptionPoint> points, int height,
                                           QWidget* parent)
    : QWidget(parent), points_(std::move(points)) {
    setObjectName(QStringLiteral("tokenDailyUsageChart"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    qint64 total = 0;
    // Sum points_, not the parameter, which has already been moved from.
    for (const TokenConsumptionPoint& point : points_) {
        total += point.tokens;
    }
    setAccessibleName(QStringLiteral("%1 days, %2 tokens")
                          .arg(points_.size())
                          .arg(TokenAmountFormatter::compact(total)));
}

// Chooses which bars get a date: each seventh from the first, and the last one in any case. A
// weekly label within two bars of the last is dropped so that the two don't collide. With 30 bars,
// last is 29 and the result is 0, 7, 14, 21, 29, as 28 is too near. With 3 bars only bar 2 is
// labelled, and with none the list is empty.
QList<int> TokenDailyUsageChart::labelledBars(int count) {
    QList<int> bars;
    const int last = count - 1;
    for (int i = 0; i < count; i += 7) {
        if (i < last - 2) {
            bars.append(i);
        }
    }
    if (count > 0) {
        bars.append(last);
    }
    return bars;
}

double TokenDailyUsageChart::barHeight(qint64 value, qint64 maximum, double drawingHeight) {
    // The largest value fills 80 % of the drawing height: with a maximum of 100 and a height of
    // 100 px, a value of 50 gives 40 px. The check on maximum avoids dividing by zero when no day
    // has any use.
    const double height = maximum > 0 ? double(value) / double(maximum) * drawingHeight * 0.8 : 0;
    // A day without use still gets a 2-px stub, so its place on the axis stays visible.
    return std::max(2.0, height);
}

QString TokenDailyUsageChart::labelOf(const TokenConsumptionPoint& point) {
    // The C locale keeps month names in English whatever the interface language. The day is the
    // local one: 20:00 UTC on 1 March reads "Mar 2" at UTC+6:30.
    return QLocale::c().toString(point.date.toLocalTime(), QStringLiteral("MMM d"));
}

void TokenDailyUsageChart::paintChart(QPainter& painter, const QRectF& area,
                                      const QList<TokenConsumptionPoint>& points,
                                      const QColor& labelColor, const QFont& valueFont,
                                      const QFont& labelFont) {
    if (points.isEmpty()) {
        return;
    }
    const double baseline = area.bottom() - baselineFromBottom;
    const double drawingHeight = baseline - area.top() - topRoom;
    // Without room for bars nothing is drawn at all, not even the labels.
    if (drawingHeight <= 0) {
        return;
    }
    qint64 maximum = 0;
    for (const TokenConsumptionPoint& point : points) {
        maximum = std::max(maximum, point.tokens);
    }
    painter.setPen(labelColor);
    painter.setFont(valueFont);
    const QFontMetricsF valueMetrics(valueFont);
    // drawText() places text by its baseline, so adding the ascent puts the top of the maximum
    // value at the top of the area.
    painter.drawText(QPointF(area.left(), area.top() + valueMetrics.ascent()),
                     TokenAmountFormatter::compact(maximum));

    // Each point gets an equal slot, and its bar is centred in 64 % of it. At 300 px and 30 points
    // a slot is 10 px, the bar 6.4 px and the gap on either side 1.8 px. The 1-px minimum keeps
    // bars visible when there are very many points.
    const double slot = area.width() / double(points.size());
    const double barWidth = std::max(1.0, slot * 0.64);
    const QColor bar = QColor::fromRgba(token_colors::chartBar);
    for (int i = 0; i < points.size(); ++i) {
        const double height = barHeight(points[i].tokens, maximum, drawingHeight);
        const double left = area.left() + slot * i + (slot - barWidth) / 2;
        // The radius may exceed neither half the width, or the two corners would overlap, nor the
        // height, or the curve would start below the baseline. A 2-px stub therefore gets at most
        // 2.
        const QRectF rect(left, baseline - height, barWidth, height);
        // Rounded at the top only.
        const double radius = std::min({5.0, barWidth / 2, height});
        QPainterPath path;
        path.moveTo(rect.bottomLeft());
        path.lineTo(rect.left(), rect.top() + radius);
        path.quadTo(rect.topLeft(), QPointF(rect.left() + radius, rect.top()));
        path.lineTo(rect.right() - radius, rect.top());
        path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + radius));
        path.lineTo(rect.bottomRight());
        path.closeSubpath();
        painter.fillPath(path, bar);
    }

    painter.setFont(labelFont);
    painter.setPen(labelColor);
    const QFontMetricsF labelMetrics(labelFont);
    const int last = int(points.size()) - 1;
    for (int i : labelledBars(int(points.size()))) {
        const QString text = labelOf(points[i]);
        const double textWidth = labelMetrics.horizontalAdvance(text);
        // A label starts at the left edge of its bar. The last one would run out of the area that
        // way, so it is set to end at the right edge instead.
        double x = area.left() + slot * i + (slot - barWidth) / 2;
        if (i == last) {
            x = area.right() - textWidth;
        }
        // In an area narrower than the last label, x would fall left of the area; the start of the
        // text is kept visible.
        x = std::max(x, area.left());
        painter.drawText(QPointF(x, baseline + 9 + labelMetrics.ascent()), text);
    }
}

void TokenDailyUsageChart::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(box, theme.isDark() ? theme.colorScheme.surfaceContainerLow()
                                         : QColor::fromRgba(0xFFF8FAFC));
    // The chart goes over the background just filled, so this call has to stay after it.
    // paintChart() leaves its own pen and font set on the painter.
    paintChart(painter, QRectF(rect()), points_, token_colors::sectionLabelColor(theme),
               AppTheme::font(theme, AppTextStyle{14, 600, 1.0}),
               AppTheme::font(theme, AppTextStyle{13, 500, 1.0}));
}
