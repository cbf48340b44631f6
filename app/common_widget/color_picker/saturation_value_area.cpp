/*
 * Draws the saturation and value plane of one hue and turns mouse and arrow key input into a new
 * pair of values. Press, drag and keys all end in move(), which stores the clamped pair through
 * setSaturationValue() and then emits the signal. The setters themselves emit nothing, so an owner
 * can call them from a handler of that signal without a loop.
 */
#include "common_widget/color_picker/saturation_value_area.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
// The area is 0.7 as high as it is wide.
constexpr qreal kSvAreaAspect = 0.7;
constexpr qreal kSvMarkerRadius = 8;
constexpr qreal kSvKeyStep = 0.01;
} // namespace

SaturationValueArea::SaturationValueArea(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
}

void SaturationValueArea::setHue(int hue) {
    // Clamps rather than wraps: 360 becomes 359, not 0.
    hue_ = std::clamp(hue, 0, 359);
    update();
}

void SaturationValueArea::setSaturationValue(qreal saturation, qreal value) {
    saturation_ = std::clamp<qreal>(saturation, 0, 1);
    value_ = std::clamp<qreal>(value, 0, 1);
    update();
}

QPointF SaturationValueArea::markerPosition() const {
    // The inverse of pick(): in an area of 200 by 140, saturation 0.25 and value 0.75 give (50,
    // 35), since value 1 lies at the top edge.
    return {saturation_ * width(), (1 - value_) * height()};
}

int SaturationValueArea::heightForWidth(int width) const {
    return qRound(width * kSvAreaAspect);
}

QSize SaturationValueArea::sizeHint() const {
    return {300, heightForWidth(300)};
}

void SaturationValueArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    QPainterPath clip;
    clip.addRoundedRect(area, kRadius, kRadius);
    painter.setClipPath(clip);

    // The order of the layers matters: the pure hue, then white fading out to the right, then
    // black fading in downwards over both. With hue 0, the centre goes from red to (255, 128, 128)
    // and ends near (128, 64, 64).
    painter.fillRect(area, QColor::fromHsv(hue_, 255, 255));
    QLinearGradient towardsWhite(area.topLeft(), area.topRight());
    towardsWhite.setColorAt(0, Qt::white);
    towardsWhite.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(area, towardsWhite);
    QLinearGradient towardsBlack(area.topLeft(), area.bottomLeft());
    towardsBlack.setColorAt(0, QColor(0, 0, 0, 0));
    towardsBlack.setColorAt(1, Qt::black);
    painter.fillRect(area, towardsBlack);

    // Without this the rounded corners would cut into a marker that sits near them.
    painter.setClipping(false);
    const QPointF marker = markerPosition();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(marker, kSvMarkerRadius, kSvMarkerRadius);
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.drawEllipse(marker, kSvMarkerRadius + 1.5, kSvMarkerRadius + 1.5);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        // Inset by half the pen's width, so that the whole line falls inside the widget.
        painter.drawRoundedRect(area.adjusted(0.75, 0.75, -0.75, -0.75), kRadius, kRadius);
    }
}

void SaturationValueArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pick(event->position());
    }
}

void SaturationValueArea::mouseMoveEvent(QMouseEvent* event) {
    // A move event has no button of its own, so the held buttons are tested.
    if (event->buttons() & Qt::LeftButton) {
        pick(event->position());
    }
}

void SaturationValueArea::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        move(saturation_ - kSvKeyStep, value_);
        break;
    case Qt::Key_Right:
        move(saturation_ + kSvKeyStep, value_);
        break;
    case Qt::Key_Up:
        move(saturation_, value_ + kSvKeyStep);
        break;
    case Qt::Key_Down:
        move(saturation_, value_ - kSvKeyStep);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SaturationValueArea::pick(const QPointF& position) {
    if (width() <= 0 || height() <= 0) {
        return;
    }
    // A drag may leave the widget: x = -20 at width 200 gives -0.1, which move() clamps to 0.
    move(position.x() / width(), 1 - position.y() / height());
}

void SaturationValueArea::move(qreal saturation, qreal value) {
    setSaturationValue(saturation, value);
    // Sends the stored, clamped pair, even when a step at the edge changed nothing.
    emit saturationValueChanged(saturation_, value_);
}
