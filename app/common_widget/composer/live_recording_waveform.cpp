/*
 * Draws a row of rounded bars whose heights come from two summed sine waves; no audio level goes
 * in. A repeating timer on the TimeSource only asks for repaints, and each paint reads the clock,
 * turns the elapsed time into a position in the cycle and computes the bars from it. The timer id
 * doubles as the running flag, and showing or hiding the widget starts or stops the timer.
 */
#include "common_widget/composer/live_recording_waveform.h"

#include <QPainter>

#include <cmath>
#include <numbers>

LiveRecordingWaveform::LiveRecordingWaveform(qreal height, qreal barWidth, qreal gap,
                                             TimeSource& time, QWidget* parent)
    : QWidget(parent), barWidth_(barWidth), gap_(gap), time_(time) {
    setFixedHeight(int(std::ceil(height)));
    // Fills the width its host gives it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    start();
}

LiveRecordingWaveform::~LiveRecordingWaveform() {
    stop();
}

void LiveRecordingWaveform::setSettings(qreal height, qreal barWidth, qreal gap) {
    setFixedHeight(int(std::ceil(height)));
    barWidth_ = barWidth;
    gap_ = gap;
    if (!isRunning() && isVisible()) {
        start();
    }
    update();
}

void LiveRecordingWaveform::start() {
    // Both the constructor and showEvent call this. A second timer would overwrite the id of the
    // first, which could then no longer be cancelled.
    if (frames_) {
        return;
    }
    startedMs_ = time_.elapsedMs();
    frames_ = time_.periodic(33, this, [this] { update(); });
}

void LiveRecordingWaveform::stop() {
    if (frames_) {
        time_.cancel(frames_);
        frames_ = 0;
    }
}

void LiveRecordingWaveform::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    start();
}

void LiveRecordingWaveform::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    stop();
}

int LiveRecordingWaveform::barCount() const {
    const qreal step = barWidth_ + gap_;
    if (step <= 0) {
        return 0;
    }
    // A bar counts with its gap: at width 100, bars of 3 with gaps of 2 give 20 bars.
    return std::max(0, int(std::floor(width() / step)));
}

double LiveRecordingWaveform::animationValue() const {
    return double((time_.elapsedMs() - startedMs_) % cycleMs) / double(cycleMs);
}

std::vector<QRectF> LiveRecordingWaveform::barsAt(double value) const {
    const double phase = 2 * std::numbers::pi * value;
    const qreal fullHeight = height();
    const int bars = barCount();
    std::vector<QRectF> rects;
    rects.reserve(static_cast<std::size_t>(bars));
    for (int i = 0; i < bars; ++i) {
        const double s1 = std::sin(0.45 * i + phase);
        const double s2 = std::sin(0.18 * i + 0.6 * phase);
        // The mean of the two sines, from -1 to 1, becomes a level from 0 to 1. The height then
        // runs from 20 % to 100 % of the widget; with both sines at 0 the level is 0.5 and the bar
        // takes 60 %.
        const double level = ((s1 + s2) / 2 + 1) / 2;
        const qreal h = level * 0.8 * fullHeight + 0.2 * fullHeight;
        rects.emplace_back(i * (barWidth_ + gap_), (fullHeight - h) / 2, barWidth_, h);
    }
    return rects;
}

void LiveRecordingWaveform::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(barColor));
    for (const QRectF& bar : barsAt(animationValue())) {
        painter.drawRoundedRect(bar, 1, 1);
    }
}
