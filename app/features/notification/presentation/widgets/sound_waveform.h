#pragma once

#include <QWidget>

class QVariantAnimation;

// The moving bars beside the sound being previewed: 14 bars between 3 px and each one's
// peak, a phase step apart, repeating every 900 ms while shown.
class SoundWaveform : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBars = 14;
    static constexpr int kPeriodMs = 900;

    explicit SoundWaveform(QWidget* parent = nullptr);

    // Bar `index`'s height at animation value `t` (0 to 1).
    static double barHeight(int index, double t);
    bool isAnimating() const;

    QSize sizeHint() const override { return {kBars * 4, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* animation_;
};
