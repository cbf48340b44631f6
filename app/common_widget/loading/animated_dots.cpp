/*
 * Draws three bullet characters whose colours pulse one after another. A looping controller
 * supplies one value for all three, and each dot shifts it by its index to find its own colour at
 * paint time. Colours and font are looked up in the theme whenever they are needed, so a theme
 * change needs no more than a repaint.
 */
#include "common_widget/loading/animated_dots.h"

#include "common_widget/brand_accent.h"
#include "common_widget/loading/repeating_animation.h"
#include "shared/theme/theme_controller.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

const QString kDot = QStringLiteral("\u2022");

// Rounds to the nearest step; the clamp keeps the result a valid QColor channel.
int lerpChannel(int a, int b, qreal f) {
    return std::clamp(static_cast<int>(std::lround(a + (b - a) * f)), 0, 255);
}

} // namespace

AnimatedDots::AnimatedDots(qreal fontSize, int durationMs, QWidget* parent)
    : QWidget(parent), fontSize_(fontSize), controller_(new RepeatingAnimation(this, durationMs)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(controller_, &RepeatingAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

// f is a triangle wave over the dot's own phase: 0 at its ends, 1 in the middle. At t = 0.5 dot 0
// has phase 0.5 and shows the full brand colour. At t = 0 dot 1 starts from -1/3, wraps to phase
// 2/3 and gets f = 2/3. Alpha is blended like the other channels, so a translucent hint colour
// fades smoothly too.
QColor AnimatedDots::colorForDot(int index, const QColor& hintColor, qreal t) {
    // Wrapped twice so a negative remainder still lands in [0, 1).
    const qreal phase = std::fmod(std::fmod(t - index / 3.0, 1.0) + 1.0, 1.0);
    const qreal d = std::abs(2 * phase - 1);
    const qreal f = 1 - d;
    const QColor brand = QColor::fromRgba(kBrandColor);
    return QColor(lerpChannel(hintColor.red(), brand.red(), f),
                  lerpChannel(hintColor.green(), brand.green(), f),
                  lerpChannel(hintColor.blue(), brand.blue(), f),
                  lerpChannel(hintColor.alpha(), brand.alpha(), f));
}

qreal AnimatedDots::animationValue() const {
    return controller_->value();
}

void AnimatedDots::setAnimationValue(qreal t) {
    controller_->setValue(t);
}

bool AnimatedDots::isAnimating() const {
    return controller_->isRunning();
}

QColor AnimatedDots::dotColor(int index) const {
    return colorForDot(index, ThemeController::themeOf(this).hintColor, controller_->value());
}

QFont AnimatedDots::dotFont() const {
    AppTextStyle style;
    // The font takes a whole size; the lower bound keeps a tiny fontSize_ from rounding to 0.
    style.size = std::max(1, static_cast<int>(std::lround(fontSize_)));
    style.weight = 700;
    return AppTheme::font(ThemeController::themeOf(this), style);
}

QSize AnimatedDots::sizeHint() const {
    const QFontMetricsF fm(dotFont());
    // Rounded up after multiplying, so the three cells of paintEvent fit whole.
    return QSize(static_cast<int>(std::ceil(fm.horizontalAdvance(kDot) * 3)),
                 static_cast<int>(std::ceil(fm.height())));
}

void AnimatedDots::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(dotFont());
    const QFontMetricsF fm(p.font());
    const qreal advance = fm.horizontalAdvance(kDot);
    for (int i = 0; i < 3; ++i) {
        p.setPen(dotColor(i));
        p.drawText(QRectF(i * advance, 0, advance, height()), Qt::AlignCenter, kDot);
    }
}
