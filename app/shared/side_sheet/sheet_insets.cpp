/*
 * Turns the safe area and the keyboard's height into layout margins around the child. A ViewInsets
 * change reaches follow(), which moves keyboardPadding_ to the new height at once or by animation,
 * and applyMargins() puts the value into the layout.
 */
#include "shared/side_sheet/sheet_insets.h"

#include "utils/layout/view_insets.h"

#include "framework/navigation/navigator.h"

#include <QEasingCurve>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

double keyboardHeight() {
    const double height = ViewInsets::instance().keyboardHeight();
    return std::isfinite(height) && height > 0 ? height : 0;
}

QEasingCurve sheetEaseOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

SheetInsets::SheetInsets(QWidget* child, bool keepTopSafeArea, QWidget* parent)
    : QWidget(parent), child_(child ? child : new QWidget), keepTopSafeArea_(keepTopSafeArea),
      layout_(new QVBoxLayout(this)), animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("sheetInsets"));
    layout_->setSpacing(0);
    layout_->addWidget(child_);
    animation_->setDuration(kAnimationMs);
    animation_->setEasingCurve(sheetEaseOut());
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        keyboardPadding_ = value.toDouble();
        applyMargins();
    });
    connect(&ViewInsets::instance(), &ViewInsets::changed, this, &SheetInsets::follow);
    keyboardPadding_ = keyboardHeight();
    applyMargins();
}

void SheetInsets::follow() {
    const double target = keyboardHeight();
    animation_->stop();
    // qFuzzyCompare does not work against 0, hence the + 1 on both sides. The margins are applied
    // even if the keyboard has not moved, because the safe area may have changed.
    if (!Navigator::animationsEnabled() || qFuzzyCompare(target + 1, keyboardPadding_ + 1)) {
        keyboardPadding_ = target;
        applyMargins();
        return;
    }
    animation_->setStartValue(keyboardPadding_);
    animation_->setEndValue(target);
    animation_->start();
}

void SheetInsets::applyMargins() {
    const QMargins safe = ViewInsets::instance().safeArea();
    // A bottom safe area of 20 and a padding of 300 give 320.
    layout_->setContentsMargins(safe.left(), keepTopSafeArea_ ? safe.top() : 0, safe.right(),
                                safe.bottom() + qRound(keyboardPadding_));
}
