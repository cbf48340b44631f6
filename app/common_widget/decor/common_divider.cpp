/*
 * Paints a horizontal rule centred in a widget whose height is set separately from the rule's
 * thickness. Negative sizes become 0, and a theme change repaints, so the fallback colour follows
 * the theme.
 */
#include "common_widget/decor/common_divider.h"

#include "shared/theme/theme_controller.h"

#include <QPainter>

#include <cmath>

CommonDivider::CommonDivider(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

void CommonDivider::setDividerHeight(qreal height) {
    height_ = std::max<qreal>(0, height);
    // Widgets have whole-pixel heights, so a height of 0.5 still takes up one pixel.
    setFixedHeight(static_cast<int>(std::ceil(height_)));
    update();
}

void CommonDivider::setThickness(qreal thickness) {
    thickness_ = std::max<qreal>(0, thickness);
    update();
}

void CommonDivider::setColor(const QColor& color) {
    color_ = color;
    update();
}

QColor CommonDivider::effectiveColor() const {
    return color_.isValid() ? color_ : ThemeController::themeOf(this).dividerColor;
}

QSize CommonDivider::sizeHint() const {
    return {0, static_cast<int>(std::ceil(height_))};
}

void CommonDivider::paintEvent(QPaintEvent*) {
    if (thickness_ <= 0) {
        return;
    }
    QPainter painter(this);
    // With a height of 16 and a thickness of 1 the rule runs from 7.5 to 8.5. A rule thicker than
    // the widget starts above it and is clipped.
    const qreal top = (height() - thickness_) / 2;
    painter.fillRect(QRectF(0, top, width(), thickness_), effectiveColor());
}
