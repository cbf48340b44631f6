/*
 * Paints a rounded box with a highlight sweeping over it. The constructor turns the optional sizes
 * into fixed dimensions or expanding policies, and each paint builds a mask from the widget's
 * actual size, which paintShimmer colours according to the controller's value. Colours are read
 * from the theme at every paint.
 */
#include "common_widget/loading/app_skeleton.h"

#include "common_widget/loading/repeating_animation.h"
#include "common_widget/loading/shimmer_gradient.h"
#include "shared/theme/theme_controller.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Rounds up so a fractional size is never cut short, and turns negative sizes into 0: 15.2 becomes
// 16, -3 becomes 0.
int px(qreal v) {
    return static_cast<int>(std::ceil(std::max<qreal>(0, v)));
}

} // namespace

AppSkeleton::AppSkeleton(std::optional<qreal> width, std::optional<qreal> height,
                         std::optional<qreal> borderRadius, int durationMs, QWidget* parent)
    : QWidget(parent), width_(width), height_(height), radius_(borderRadius.value_or(0)),
      controller_(new RepeatingAnimation(this, durationMs)) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Each axis is decided separately: a skeleton with only a height keeps it and stretches in
    // width.
    setSizePolicy(width_ ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                  height_ ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    if (width_) {
        setFixedWidth(px(*width_));
    }
    if (height_) {
        setFixedHeight(px(*height_));
    }
    connect(controller_, &RepeatingAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

AppSkeleton* AppSkeleton::circle(QWidget* parent) {
    // A radius of half the side makes the rounded box a circle.
    return new AppSkeleton(28, 28, 14, 1400, parent);
}

qreal AppSkeleton::animationValue() const {
    return controller_->value();
}

void AppSkeleton::setAnimationValue(qreal t) {
    controller_->setValue(t);
}

bool AppSkeleton::isAnimating() const {
    return controller_->isRunning();
}

// Highlight and base depend on the same dark/light choice: surfaceContainerHighest is the base in
// a light theme but the highlight in a dark one. Change both methods together to keep the sweep
// visible.
QColor AppSkeleton::baseColor() const {
    const AppThemeData& theme = ThemeController::themeOf(this);
    return theme.isDark() ? theme.colorScheme.surfaceContainerHigh()
                          : theme.colorScheme.surfaceContainerHighest();
}

QColor AppSkeleton::highlightColor() const {
    const AppThemeData& theme = ThemeController::themeOf(this);
    return theme.isDark() ? theme.colorScheme.surfaceContainerHighest() : theme.colorScheme.surface;
}

QSize AppSkeleton::sizeHint() const {
    // The fallbacks are only a preferred size for axes left to the layout, which may still stretch
    // them.
    return QSize(width_ ? px(*width_) : 100, height_ ? px(*height_) : 16);
}

void AppSkeleton::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    QImage mask(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(dpr);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF box = rect();
        // Limits the radius to half of the shorter side, since the layout may give less room than
        // expected: radius 14 in a 100 x 16 box becomes 8, giving fully round ends.
        const qreal r = std::min({radius_, box.width() / 2, box.height() / 2});
        path.addRoundedRect(box, r, r);
        p.fillPath(path, Qt::white);
    }
    QPainter painter(this);
    paintShimmer(painter, rect(), mask, controller_->value(), baseColor(), highlightColor());
}
