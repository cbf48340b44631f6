/*
 * One animation value from 0 to 1 drives both the opacity effect and the child's vertical offset.
 * The constructor wires the animation and starts it at once, and its ticks go through apply(). A
 * resize places the child from the stored value, so a size change in mid-rise keeps the motion in
 * step.
 */
#include "features/notification/presentation/widgets/popup_entrance.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

#include <cmath>

PopupEntrance::PopupEntrance(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child), fade_(new QGraphicsOpacityEffect(this)),
      animation_(new QVariantAnimation(this)) {
    child_->setParent(this);
    setGraphicsEffect(fade_);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(kDurationMs);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { apply(value.toDouble()); });
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        apply(1.0);
        // Drawn directly once in place.
        fade_->setEnabled(false);
    });
    // Puts the child in its starting state before the first tick: transparent and 12 px low.
    apply(0.0);
    animation_->start();
}

int PopupEntrance::offset() const {
    // At value 0.75 the child is 12 * 0.25 = 3 px low; at 1 the offset is 0.
    return static_cast<int>(std::lround(kRise * (1.0 - value_)));
}

void PopupEntrance::apply(double value) {
    value_ = value;
    fade_->setOpacity(value);
    child_->setGeometry(0, offset(), width(), height());
}

bool PopupEntrance::hasHeightForWidth() const {
    return child_->hasHeightForWidth();
}

int PopupEntrance::heightForWidth(int width) const {
    return child_->hasHeightForWidth() ? child_->heightForWidth(width)
                                       : child_->sizeHint().height();
}

QSize PopupEntrance::sizeHint() const {
    return child_->sizeHint();
}

void PopupEntrance::resizeEvent(QResizeEvent*) {
    child_->setGeometry(0, offset(), width(), height());
}
