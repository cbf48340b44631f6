#pragma once

#include "framework/async/time_source.h"

#include <QWidget>

// A moving wave of bars standing in for live levels: as many bars as fit the width, in
// 0xFFA02CF9, one full cycle every 1.5 s.
class LiveRecordingWaveform : public QWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t cycleMs = 1500;

    LiveRecordingWaveform(qreal height, qreal barWidth, qreal gap, TimeSource& time,
                          QWidget* parent = nullptr);
    ~LiveRecordingWaveform() override;

    int barCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal barWidth_;
    qreal gap_;
    TimeSource& time_;
    TimeSource::TimerId frames_ = 0;
};
