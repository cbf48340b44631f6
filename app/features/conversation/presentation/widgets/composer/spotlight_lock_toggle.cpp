/*
 * Draws a round lock button, filled with a white icon when locked and only outlined when open. A
 * tap just runs the callback and leaves the state alone; the look changes when the owner calls
 * setLocked(), which swaps the icon and repaints the disc.
 */
#include "features/conversation/presentation/widgets/composer/spotlight_lock_toggle.h"

#include "common_widget/common_svg.h"

#include <QMouseEvent>
#include <QPainter>

SpotlightLockToggle::SpotlightLockToggle(bool locked, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), locked_(!locked), onTap_(std::move(onTap)) {
    setFixedSize(kDiameter, kDiameter);
    setCursor(Qt::PointingHandCursor);
    setLocked(locked);
}

void SpotlightLockToggle::setLocked(bool locked) {
    if (locked == locked_) {
        return;
    }
    locked_ = locked;
    delete icon_;
    icon_ = new CommonSvg(locked_ ? QStringLiteral("assets/svgs/padlock_icon.svg")
                                  : QStringLiteral("assets/svgs/lock_open_icon.svg"),
                          kIconPx, kIconPx,
                          locked_ ? QColor(Qt::white) : QColor::fromRgba(kLockColor), this);
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon_->setGeometry((kDiameter - kIconPx) / 2, (kDiameter - kIconPx) / 2, kIconPx, kIconPx);
    // A child added to a widget already on screen stays hidden until it is shown explicitly.
    icon_->show();
    update();
}

void SpotlightLockToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(kLockColor), 1));
    painter.setBrush(locked_ ? QBrush(QColor::fromRgba(kLockColor)) : QBrush(Qt::NoBrush));
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void SpotlightLockToggle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        onTap_();
    }
}
