/*
 * Paints an icon button that trades its idle and accent colours on hover and shows a turning arc
 * instead of the icon while loading. Entering and leaving only start an animation, whose progress
 * from 0 to 1 sets the fill, the icon colour and the corner radius. A second animation turns the
 * arc and is started only while the action is loading and the widget is visible. Mouse and
 * keyboard run the same `onTap`, and neither does so while loading.
 */
#include "common_widget/tables/hoverable_table_icon.h"

#include "common_widget/accessibility/keyboard_focus.h"
#include "common_widget/common_svg.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {
// Blends each channel on its own, alpha included: `t` 0 gives `from`, 1 gives `to`, and halfway
// between 0.2 and 0.8 is 0.5.
QColor mix(const QColor& from, const QColor& to, qreal t) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}
} // namespace

HoverableTableIcon::HoverableTableIcon(const TableIconAction& action, QWidget* parent)
    : QWidget(parent), action_(action) {
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    keyboard_focus::track();
    hover_ = new QVariantAnimation(this);
    hover_->setDuration(kAnimationMs);
    connect(hover_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setHoverProgress(value.toReal()); });
    spin_ = new QVariantAnimation(this);
    spin_->setStartValue(0.0);
    // 0 and 360 degrees draw the same arc, so the endless loop shows no jump.
    spin_->setEndValue(360.0);
    spin_->setDuration(1000);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        spinAngle_ = value.toReal();
        update();
    });
    // Comes after both animations are created, since `updateSpin` uses `spin_`.
    setAction(action);
}

void HoverableTableIcon::setAction(const TableIconAction& action) {
    action_ = action;
    setToolTip(action.tooltip);
    updateSpin();
    update();
}

void HoverableTableIcon::setIsLoading(bool isLoading) {
    action_.isLoading = isLoading;
    updateSpin();
    update();
}

void HoverableTableIcon::setHoverProgress(qreal progress) {
    progress_ = std::clamp<qreal>(progress, 0, 1);
    update();
}

QColor HoverableTableIcon::fillColor() const {
    return mix(action_.idleColor, action_.accentColor, progress_);
}

QColor HoverableTableIcon::iconColor() const {
    return mix(action_.accentColor, action_.idleColor, progress_);
}

void HoverableTableIcon::paint(QPainter& painter, const QRectF& rect, const TableIconAction& action,
                               qreal hoverProgress, qreal spinAngle) {
    const QColor fill = mix(action.idleColor, action.accentColor, hoverProgress);
    const QColor icon = mix(action.accentColor, action.idleColor, hoverProgress);
    // The corners tighten from a radius of 15 at rest to 12 at full hover.
    const qreal radius = 15 - 3 * hoverProgress;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
    QRectF glyph(0, 0, 11, 11);
    glyph.moveCenter(rect.center());
    if (action.isLoading) {
        QPen pen(icon, 2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Qt measures arcs in sixteenths of a degree, counter-clockwise, so the minus sign turns
        // the arc clockwise; 270 degrees leave a quarter open. The inset of 1 is half the pen
        // width and keeps the stroke inside the glyph's box.
        painter.drawArc(glyph.adjusted(1, 1, -1, -1), int(-spinAngle * 16), 270 * 16);
    } else {
        CommonSvg::paint(painter, glyph, action.iconPath, icon);
    }
    painter.restore();
}

void HoverableTableIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), action_, progress_, spinAngle_);
    keyboard_focus::paintRing(painter, this, QRectF(rect()), kSize / 2.0);
}

void HoverableTableIcon::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        if (!action_.isLoading && action_.onTap) {
            action_.onTap();
        }
        // The key counts as handled even while loading, so it does not go on to the parent.
        return;
    }
    QWidget::keyPressEvent(event);
}

void HoverableTableIcon::animateTo(qreal target) {
    hover_->stop();
    // Starting from the current progress lets a pointer that leaves halfway fade the colours back
    // without a jump.
    hover_->setStartValue(progress_);
    hover_->setEndValue(target);
    hover_->start();
}

void HoverableTableIcon::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    animateTo(1);
    QWidget::enterEvent(event);
}

void HoverableTableIcon::leaveEvent(QEvent* event) {
    hovered_ = false;
    animateTo(0);
    QWidget::leaveEvent(event);
}

void HoverableTableIcon::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off and released outside the icon does not count as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        !action_.isLoading && action_.onTap) {
        action_.onTap();
    }
}

void HoverableTableIcon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The widget already counts as visible here, so a loading icon starts to spin again after
    // having been hidden.
    updateSpin();
}

void HoverableTableIcon::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Stops the endless animation so that it does not keep ticking for a hidden icon.
    spin_->stop();
}

void HoverableTableIcon::updateSpin() {
    if (action_.isLoading && isVisible()) {
        if (spin_->state() != QAbstractAnimation::Running) {
            spin_->start();
        }
    } else {
        spin_->stop();
    }
}
