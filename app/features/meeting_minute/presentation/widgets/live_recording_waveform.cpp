/*
 * Draws rounded bars whose heights follow a sine wave; a 50 ms timer only asks for repaints, and
 * each paint takes the phase from the time source's clock, so no animation state is kept.
 */
#include "features/meeting_minute/presentation/widgets/live_recording_waveform.h"

#include <QPainter>

#include <cmath>
#include <numbers>

LiveRecordingWaveform::LiveRecordingWaveform(qreal height, qreal barWidth, qreal gap,
                                             TimeSource& time, QWidget* parent)
    : QWidget(parent), barWidth_(barWidth), gap_(gap), time_(time) {
    setFixedHeight(int(std::ceil(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    frames_ = time_.periodic(50, this, [this] { update(); });
}

LiveRecordingWaveform::~LiveRecordingWaveform() {
    time_.cancel(frames_);
}

int LiveRecordingWaveform::barCount() const {
    // The last bar needs no gap after it, so one gap is added to the width: bars of 3 with gaps of
    // 2 in a width of 23 give 25 / 5 = 5.
    return std::max(0, int(std::floor((width() + gap_) / (barWidth_ + gap_))));
}

void LiveRecordingWaveform::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFFA02CF9));
    const double phase = double(time_.elapsedMs() % cycleMs) / cycleMs * 2 * std::numbers::pi;
    const int bars = barCount();
    for (int i = 0; i < bars; ++i) {
        const double wave = 0.5 + 0.5 * std::sin(phase + i * 0.45);
        const qreal h = std::max<qreal>(4, wave * height());
        painter.drawRoundedRect(QRectF(i * (barWidth_ + gap_), (height() - h) / 2, barWidth_, h),
                                barWidth_ / 2, barWidth_ / 2);
    }
}
