/*
 * Draws a fixed-size rounded box around one child and makes it tappable. The inner well receives
 * the taps and carries the accessible name, while the outer widget paints the fill and border and
 * owns the shadow. The look is held in one struct that applyShadow() and paintEvent() both read,
 * so it has to be stored before either runs.
 */
#include "features/call/presentation/widgets/call_pad_button.h"

#include "features/call/presentation/widgets/call_accessible.h"

#include <QAccessible>

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QVBoxLayout>

CallPadWell::CallPadWell(QWidget* child, QWidget* parent) : CommonInkWell(child, {}, parent) {
    installCallAccessible();
}

CallPadButton::CallPadButton(qreal width, qreal height, QWidget* child, Look look,
                             std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), width_(width), height_(height), look_(std::move(look)),
      well_(new CallPadWell(child, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(well_);
    well_->setBorderRadius(look_.radius);
    if (child) {
        // Aligned, the child keeps its own size; without an alignment the layout would stretch it
        // over the whole well.
        well_->layout()->setAlignment(child, Qt::AlignCenter);
    }
    applyShadow();
    setFixedSize(sizeHint());
    setOnTap(std::move(onTap));
}

void CallPadButton::setOnTap(std::function<void()> onTap) {
    // Held twice: the well runs its own copy, this one serves press(). The copy comes first
    // because the next line moves the parameter away.
    onTap_ = onTap;
    well_->setOnTap(std::move(onTap));
}

void CallPadButton::press() {
    if (onTap_) {
        // A copy: the tap may replace the action.
        const std::function<void()> tap = onTap_;
        tap();
    }
}

void CallPadButton::setSwitchState(std::optional<bool> on) {
    // Unset and off are different values, so going from unset to off still counts as a change.
    if (on == switchState_) {
        return;
    }
    switchState_ = on;
    if (QAccessible::isActive()) {
        QAccessible::State state;
        // In a state change event the flags name what changed, not the new values, so both are set
        // for switching off as well.
        state.checked = true;
        state.pressed = true;
        QAccessibleStateChangeEvent event(this, state);
        QAccessible::updateAccessibility(&event);
    }
}

void CallPadButton::setButtonName(const QString& name) {
    well_->setAccessibleName(name);
}

bool CallPadButton::reacts() const {
    return well_->focusPolicy() != Qt::NoFocus;
}

QWidget* CallPadButton::child() const {
    return well_->child();
}

void CallPadButton::setBoxSize(qreal width, qreal height) {
    width_ = width;
    height_ = height;
    setFixedSize(sizeHint());
}

void CallPadButton::setLook(const Look& look) {
    if (look.fill == look_.fill && look.borderColor == look_.borderColor &&
        look.elevated == look_.elevated && look.radius == look_.radius) {
        return;
    }
    look_ = look;
    well_->setBorderRadius(look_.radius);
    applyShadow();
    update();
}

void CallPadButton::applyShadow() {
    // Checking for an existing effect makes repeated calls harmless; setting a null effect makes
    // Qt delete the old one.
    if (look_.elevated && !graphicsEffect()) {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor(0, 0, 0, 15));
        shadow->setOffset(0, 4);
        shadow->setBlurRadius(12);
        setGraphicsEffect(shadow);
    } else if (!look_.elevated && graphicsEffect()) {
        setGraphicsEffect(nullptr);
    }
}

QSize CallPadButton::sizeHint() const {
    return {qRound(width_), qRound(height_)};
}

void CallPadButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box = QRectF(rect());
    if (look_.borderColor.isValid()) {
        painter.setPen(QPen(look_.borderColor, 1));
        // Half a pixel inwards puts the one-pixel line on whole pixels: in a box 64 wide it covers
        // 0 to 1 and 63 to 64.
        box.adjust(0.5, 0.5, -0.5, -0.5);
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(look_.fill);
    painter.drawRoundedRect(box, look_.radius, look_.radius);
}
