/*
 * A looping animation supplies a time from 0 to 1, and painting turns it into bar heights through
 * barHeight(). Showing the widget starts the loop and hiding it stops it, so no repaints are
 * requested while it is out of sight.
 */
#include "features/notification/presentation/widgets/sound_waveform.h"

#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QPainter>
#include <QVariantAnimation>

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr std::array<double, SoundWaveform::kBars> kPeaks = {4, 9, 18, 24, 14, 8,  16,
                                                             6, 7, 9,  6,  20, 14, 5};
constexpr double kFloor = 3;
constexpr double kPhaseStep = 0.6;

} // namespace

SoundWaveform::SoundWaveform(QWidget* parent)
    : QWidget(parent), animation_(new QVariantAnimation(this)) {
    setFixedSize(sizeHint());
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(kPeriodMs);
    // A loop count of -1 repeats until stop() is called.
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

double SoundWaveform::barHeight(int index, double t) {
    // at() throws for an index outside 0 to 13.
    const double peak = kPeaks.at(static_cast<std::size_t>(index));
    const double wave = std::sin(2 * std::numbers::pi * t + kPhaseStep * index);
    // The sine is mapped from -1..1 to 0..1, then to floor..peak. Bar 0 at t = 0 gives 3 + (4 - 3)
    // * 1 / 2 = 3.5. A full turn separates t = 0 from t = 1, so the loop has no jump.
    return kFloor + (peak - kFloor) * (wave + 1) / 2;
}

bool SoundWaveform::isAnimating() const {
    return animation_->state() == QAbstractAnimation::Running;
}

void SoundWaveform::showEvent(QShowEvent* event) {
    if (!isAnimating()) {
        animation_->start();
    }
    QWidget::showEvent(event);
}

void SoundWaveform::hideEvent(QHideEvent* event) {
    animation_->stop();
    QWidget::hideEvent(event);
}

void SoundWaveform::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appColors(this).accent);
    const double t = animation_->currentValue().toDouble();
    for (int i = 0; i < kBars; ++i) {
        const double h = barHeight(i, t);
        // Each bar has a 4 px slot, 2 px wide with 1 px free on both sides, and is centred
        // vertically.
        painter.drawRoundedRect(QRectF(i * 4 + 1, (height() - h) / 2, 2, h), 2, 2);
    }
}
