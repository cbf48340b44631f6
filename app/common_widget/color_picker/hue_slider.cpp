/*
 * Paints a hue spectrum with a thumb and turns mouse positions into whole degrees. Painting and
 * picking share the same track geometry, so the thumb lands where the pointer pressed, to within a
 * degree. Range, steps and the stored value come from the slider base class, whose value signal
 * triggers the repaint.
 */
#include "common_widget/color_picker/hue_slider.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr qreal kHueTrackHeight = 12;
constexpr qreal kHueThumbRadius = 10;
} // namespace

HueSlider::HueSlider(QWidget* parent) : QAbstractSlider(parent) {
    setOrientation(Qt::Horizontal);
    setRange(0, 359);
    setSingleStep(1);
    setPageStep(10);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractSlider::valueChanged, this, qOverload<>(&QWidget::update));
}

// The track is inset by the thumb's radius so that the thumb stays inside the widget at both ends.
qreal HueSlider::trackLeft() const {
    return kHueThumbRadius;
}

qreal HueSlider::trackWidth() const {
    // Never below 1, because `pick` divides by it.
    return std::max<qreal>(1, width() - 2 * kHueThumbRadius);
}

QPointF HueSlider::thumbCenter() const {
    // At width 300 the track is 280 wide, so value 180 puts the thumb at 10 + 280 * 180 / 359,
    // about 150.4.
    return {trackLeft() + trackWidth() * value() / maximum(), height() / 2.0};
}

QSize HueSlider::sizeHint() const {
    return {300, kHeight};
}

void HueSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(trackLeft(), (height() - kHueTrackHeight) / 2, trackWidth(),
                       kHueTrackHeight);
    QLinearGradient spectrum(track.topLeft(), track.topRight());
    // Seven stops 60 degrees apart; the remainder turns the last, 360, into 0, as a hue must stay
    // below 360.
    for (int step = 0; step <= 6; ++step) {
        spectrum.setColorAt(step / 6.0, QColor::fromHsv((step * 60) % 360, 255, 255));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(spectrum);
    painter.drawRoundedRect(track, kHueTrackHeight / 2, kHueTrackHeight / 2);

    const QPointF thumb = thumbCenter();
    painter.setBrush(QColor::fromHsv(value(), 255, 255));
    painter.setPen(QPen(Qt::white, 3));
    // Radius 8.5 with a pen 3 wide fills the band from 7 to 10, right up to the thin outer ring.
    painter.drawEllipse(thumb, kHueThumbRadius - 1.5, kHueThumbRadius - 1.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(
        QPen(hasFocus() ? palette().color(QPalette::Highlight) : QColor(0, 0, 0, 70), 1));
    painter.drawEllipse(thumb, kHueThumbRadius, kHueThumbRadius);
}

void HueSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setSliderDown(true);
        pick(event->position().x());
    }
}

void HueSlider::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        pick(event->position().x());
    }
}

void HueSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setSliderDown(false);
    }
}

void HueSlider::pick(qreal x) {
    // Clamped, so a drag past either end holds 0 or 359. At width 300, x = 150 gives 140 / 280 =
    // 0.5, then 179.5, rounded to 180.
    const qreal fraction = std::clamp((x - trackLeft()) / trackWidth(), 0.0, 1.0);
    setValue(qRound(fraction * maximum()));
}
