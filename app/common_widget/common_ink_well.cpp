/*
 * Wraps one child in an area that reacts to taps and paints its own fill, focus ring and wash.
 * Mouse events keep hovered_ and pressed_ up to date, and paintEvent() picks the wash from them. A
 * left release inside the area and the tap keys both end in tap(), which runs the callback and
 * then emits the signal. The callback decides whether the well is active at all: without one it
 * takes no focus, shows no wash and passes presses on.
 */
#include "common_widget/common_ink_well.h"

#include "common_widget/accessibility/keyboard_focus.h"
#include "common_widget/brand_accent.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

CommonInkWell::CommonInkWell(QWidget* child, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setAttribute(Qt::WA_Hover);
    keyboard_focus::track();
    setChild(child);
    setOnTap(std::move(onTap));
}

void CommonInkWell::setChild(QWidget* child) {
    if (child_ == child) {
        return;
    }
    if (child_) {
        layout()->removeWidget(child_);
        // Deleted only when control returns to the event loop, so the child can be replaced from
        // within one of its own handlers.
        child_->deleteLater();
    }
    child_ = child;
    if (child_) {
        // Adding it to the layout makes the well its parent and therefore its owner.
        layout()->addWidget(child_);
    }
}

void CommonInkWell::setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
    const bool active = static_cast<bool>(onTap_);
    setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // An inactive well is skipped by Tab, so that keyboard users do not stop on something that
    // does nothing.
    setFocusPolicy(active ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void CommonInkWell::setBorderRadius(qreal radius) {
    radius_ = radius;
    update();
}

void CommonInkWell::setPadding(const QMargins& padding) {
    layout()->setContentsMargins(padding);
}

void CommonInkWell::setHoverColor(const QColor& color) {
    hoverColor_ = color;
    update();
}

void CommonInkWell::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void CommonInkWell::paintEvent(QPaintEvent*) {
    // The fill does not depend on a callback, but the wash and the ring do.
    const bool washed = onTap_ && (hovered_ || pressed_ || hasFocus());
    const bool ring = onTap_ && keyboard_focus::ringShown(this);
    if (!washed && !background_.isValid() && !ring) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius_, radius_);
    if (background_.isValid()) {
        painter.fillPath(path, background_);
    }
    if (ring) {
        keyboard_focus::paintRing(painter, this, QRectF(rect()), radius_);
    }
    if (!washed) {
        return;
    }
    // Press wins over hover, and hover over focus. A custom hover colour is used with its own
    // alpha, while the brand colour gets the fixed one.
    QColor wash = QColor::fromRgba(kBrandColor);
    if (pressed_) {
        wash.setAlphaF(0.1);
    } else if (hovered_) {
        wash = hoverColor_.isValid() ? hoverColor_ : wash;
        if (!hoverColor_.isValid()) {
            wash.setAlphaF(0.15);
        }
    } else {
        wash.setAlphaF(0.05);
    }
    painter.fillPath(path, wash);
}

void CommonInkWell::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void CommonInkWell::leaveEvent(QEvent* event) {
    hovered_ = false;
    // Leaving also drops the press, so a later release does not tap.
    pressed_ = false;
    update();
    QWidget::leaveEvent(event);
}

void CommonInkWell::mousePressEvent(QMouseEvent* event) {
    if (onTap_ && event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
        // Accepting keeps the press from the parent, so a well inside another tappable area reacts
        // alone.
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CommonInkWell::mouseReleaseEvent(QMouseEvent* event) {
    if (pressed_ && event->button() == Qt::LeftButton) {
        // Cleared before the tap, as the callback may delete the well. After tap() only the event
        // is used, no member.
        pressed_ = false;
        update();
        // Letting go outside the area cancels the tap.
        if (rect().contains(event->position().toPoint())) {
            tap();
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CommonInkWell::keyPressEvent(QKeyEvent* event) {
    if (onTap_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                   event->key() == Qt::Key_Space)) {
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CommonInkWell::tap() {
    // The callback may have been removed between press and release.
    if (!onTap_) {
        return;
    }
    // The callback may remove this well; keep it alive for the signal only if it stays.
    QPointer<CommonInkWell> self(this);
    // The copy stays alive if the callback calls setOnTap() or destroys the well while it runs.
    auto onTap = onTap_;
    onTap();
    if (self) {
        emit self->tapped();
    }
}
