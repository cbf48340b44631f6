/*
 * Paints a round button with an optional count badge entirely by hand. circleRect and badgeRect
 * hold the geometry that both paintEvent and hitButton use, so what is drawn and what can be
 * clicked stay the same. sizeHint reserves the room those rectangles assume. The count enters
 * through setCount, and badgeText turns it into the label; an empty label means there is no badge
 * to measure, draw or hit.
 */
#include "features/conversation/presentation/widgets/chat_page/scroll_to_latest_button.h"

#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr QRgb kScrollBrand = 0xFF1D2AA6;
constexpr int kScrollButtonDiameter = 42;
constexpr int kScrollBadgeHeight = 20;
// The badge sits 4 px outside the circle's top-right corner; the shadow needs room too.
constexpr int kScrollBadgeOverhang = 4;
constexpr int kScrollShadow = 8;
} // namespace

ScrollToLatestButton::ScrollToLatestButton(const QString& accessibilityLabel, QWidget* parent)
    : QAbstractButton(parent) {
    setAccessibleName(accessibilityLabel);
    setToolTip(accessibilityLabel);
    setCursor(Qt::PointingHandCursor);
    setAccessibleDescription(QString());
}

void ScrollToLatestButton::setCount(int count) {
    if (count_ == count) {
        return;
    }
    count_ = count;
    // Screen readers get the same text as the badge, so the description becomes empty again when
    // the count drops to 0.
    setAccessibleDescription(badgeText(count_));
    update();
}

QString ScrollToLatestButton::badgeText(int count) {
    // Zero and negative counts give no text, 99 gives "99", and 100 or more gives "99+".
    if (count <= 0) {
        return {};
    }
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

// Works out to 42 + 8 + 4 = 54 px wide and 42 + 8 + 10 + 4 = 64 px high.
QSize ScrollToLatestButton::sizeHint() const {
    // Room for the badge above and to the right, and for the shadow below.
    return {kScrollButtonDiameter + kScrollShadow + kScrollBadgeOverhang,
            kScrollButtonDiameter + kScrollShadow + kScrollBadgeHeight / 2 + kScrollBadgeOverhang};
}

QRectF ScrollToLatestButton::circleRect() const {
    // Measured from the right edge, so extra width ends up on the left. At the hinted 54 x 64 the
    // circle spans x 8 to 50 and y 14 to 56, which leaves 8 px below it for the shadow.
    const qreal right = width() - kScrollBadgeOverhang;
    return {right - kScrollButtonDiameter, qreal(kScrollBadgeHeight / 2 + kScrollBadgeOverhang),
            qreal(kScrollButtonDiameter), qreal(kScrollButtonDiameter)};
}

QRectF ScrollToLatestButton::badgeRect() const {
    const QString text = badgeText(count_);
    if (text.isEmpty()) {
        return {};
    }
    QFont font = withTextStyle(this->font(), appTextTheme(this).captionSemiBold);
    // The text plus 15 px of padding, but at least 20 px: text 4 px wide would need 19 and gets
    // 20, text 18 px wide gets 33. The right edge is fixed, so a longer label grows to the left
    // over the circle.
    const qreal w = std::max<qreal>(20, QFontMetricsF(font).horizontalAdvance(text) + 2 * 6 + 3);
    const QRectF circle = circleRect();
    // Overlapping the top-right corner, 4 px outside it.
    return {circle.right() + kScrollBadgeOverhang - w,
            circle.top() - kScrollBadgeOverhang - kScrollBadgeHeight / 2.0, w,
            qreal(kScrollBadgeHeight)};
}

void ScrollToLatestButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const bool dark = theme.isDark();
    const QColor face = dark ? theme.colorScheme.surfaceContainerHigh() : theme.colorScheme.surface;
    const QColor border =
        dark ? theme.colorScheme.surfaceContainerHighest() : QColor(0xE0, 0xE0, 0xE0);
    const QRectF circle = circleRect();
    // Shadow: black at 12 % (light) or 30 % (dark), blur 8, 2 px down.
    const double shadowAlpha = dark ? 0.30 : 0.12;
    painter.setPen(Qt::NoPen);
    // Eight translucent circles are stacked from the largest, 4 px beyond the button's circle,
    // down to the smallest. Their alphas add up towards the middle, which fakes a blur. Each has
    // an alpha of int(255 * 0.12 / 8) = 3 in light mode and 9 in dark.
    for (int ring = kScrollShadow; ring > 0; --ring) {
        painter.setBrush(QColor(0, 0, 0, int(255 * shadowAlpha / kScrollShadow)));
        painter.drawEllipse(
            circle.translated(0, 2).adjusted(-ring / 2.0, -ring / 2.0, ring / 2.0, ring / 2.0));
    }
    painter.setPen(QPen(border, 1));
    painter.setBrush(face);
    // The half-pixel inset keeps the 1 px border inside the circle's rectangle.
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    // A rounded 24 px down arrow in the accent colour.
    QPen arrow(appColors(this).accent, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(arrow);
    painter.setBrush(Qt::NoBrush);
    const QPointF c = circle.center();
    painter.drawLine(QPointF(c.x(), c.y() - 7), QPointF(c.x(), c.y() + 7));
    painter.drawPolyline(
        QList<QPointF>{{c.x() - 6, c.y() + 1}, {c.x(), c.y() + 7}, {c.x() + 6, c.y() + 1}});
    const QRectF badge = badgeRect();
    if (badge.isEmpty()) {
        return;
    }
    QPainterPath path;
    path.addRoundedRect(badge, 12, 12);
    // An outline in the face colour sets the badge apart from the circle it overlaps.
    painter.setPen(QPen(face, 1.5));
    painter.setBrush(QColor::fromRgba(kScrollBrand));
    painter.drawPath(path);
    // Must be the font that badgeRect measures with, or the label no longer fits the badge width.
    QFont font = withTextStyle(this->font(), appTextTheme(this).captionSemiBold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, badgeText(count_));
}

// Only the circle and its badge take a click; the room around them lets it through.
bool ScrollToLatestButton::hitButton(const QPoint& pos) const {
    return circleRect().contains(pos) || badgeRect().contains(pos);
}
