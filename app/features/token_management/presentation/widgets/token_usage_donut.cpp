/*
 * Draws a ring of fixed size: the whole track first, then an arc for the fraction on top. The
 * constructor clamps the fraction to 0..1, which paintEvent relies on, and adopts the centre
 * widget, which resizeEvent keeps inside the ring.
 */
#include "features/token_management/presentation/widgets/token_usage_donut.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TokenUsageDonut::TokenUsageDonut(double fraction, QColor ringColor, QColor trackColor, int size,
                                 QWidget* centre, QWidget* parent)
    : QWidget(parent), fraction_(std::clamp(fraction, 0.0, 1.0)), ring_(std::move(ringColor)),
      track_(std::move(trackColor)), centre_(centre) {
    setObjectName(QStringLiteral("tokenUsageDonut"));
    setFixedSize(size, size);
    if (centre_) {
        centre_->setParent(this);
    }
}

void TokenUsageDonut::resizeEvent(QResizeEvent*) {
    if (!centre_) {
        return;
    }
    // Rounded up so that the gap is not less than 0.22 of the width: 64 gives 14.08, so 15, and a
    // centre 34 wide.
    const int inset = int(std::ceil(0.22 * width()));
    centre_->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
}

void TokenUsageDonut::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const double stroke = strokeWidth(side);
    // Half the stroke lies outside the path: side 100 has stroke 11 and radius 44.5, so the ring
    // ends exactly at 50.
    const double radius = side / 2 - stroke / 2;
    const QRectF circle(width() / 2.0 - radius, height() / 2.0 - radius, radius * 2, radius * 2);
    QPen pen(track_, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawEllipse(circle);
    // An arc of length 0 could still leave a dot, because the pen has round caps.
    if (fraction_ <= 0) {
        return;
    }
    pen.setColor(ring_);
    painter.setPen(pen);
    // Qt's angles run counter-clockwise from three o'clock in 1/16 degree.
    painter.drawArc(circle, 90 * 16, -int(std::lround(fraction_ * 360 * 16)));
}
