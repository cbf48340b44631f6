#pragma once

#include "framework/async/time_source.h"

#include <QWidget>

#include <vector>

// A moving wave of bars standing in for live levels: as many bars as fit the width given
// to it, in 0xFFA02CF9, one cycle every 1.5 s on the TimeSource while shown.
class LiveRecordingWaveform : public QWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t cycleMs = 1500;
    static constexpr QRgb barColor = 0xFFA02CF9;

    LiveRecordingWaveform(qreal height, qreal barWidth, qreal gap, TimeSource& time,
                          QWidget* parent = nullptr);
    ~LiveRecordingWaveform() override;

    // New settings; the loop starts again when it is not running.
    void setSettings(qreal height, qreal barWidth, qreal gap);

    int barCount() const;
    bool isRunning() const { return frames_ != 0; }
    // The loop's value now, from 0 up to (not including) 1.
    double animationValue() const;
    // The bars as painted for an animation value, left to right.
    std::vector<QRectF> barsAt(double animationValue) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void start();
    void stop();

    qreal barWidth_;
    qreal gap_;
    TimeSource& time_;
    TimeSource::TimerId frames_ = 0;
    std::int64_t startedMs_ = 0;
};
