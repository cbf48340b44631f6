#pragma once

#include "framework/async/time_source.h"

#include <QColor>
#include <QWidget>

class ProviderContainer;

namespace ask {

// Drives a repeating animation on the TimeSource about once a frame, only while the widget
// is shown.
class AskFrameTicker {
public:
    AskFrameTicker(QWidget* owner, TimeSource* time, std::function<void()> onFrame);
    ~AskFrameTicker();
    void start();
    void stop();
    bool running() const { return timer_ != 0; }
    // Milliseconds of animation so far (time while hidden does not count).
    std::int64_t elapsedMs() const;

private:
    TimeSource& time() const;

    QWidget* owner_;
    TimeSource* time_;
    std::function<void()> onFrame_;
    TimeSource::TimerId timer_ = 0;
    std::int64_t startedAt_ = 0;
    std::int64_t banked_ = 0;
};

// The thinking row's text, painted with a colour wave that sweeps across it every 2.4 s.
class WaveColorText : public QWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t periodMs = 2400;

    explicit WaveColorText(QString text, QWidget* parent = nullptr, TimeSource* time = nullptr);

    // The wave's position (from -2 to 2) at `elapsedMs`.
    static double wavePosition(std::int64_t elapsedMs);
    // The five colours of the wave over `base`.
    static QList<QColor> waveColors(const QColor& base);
    bool animating() const { return ticker_.running(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QFont waveFont() const;

    QString text_;
    AskFrameTicker ticker_;
};

// The assistant's avatar bouncing up to 5 px while it thinks (0.9 s up, 0.9 s down).
class ShakingIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t periodMs = 900;

    ShakingIcon(ProviderContainer& container, QString image, QWidget* parent = nullptr,
                TimeSource* time = nullptr);

    // The upward offset (0 to -5) at `elapsedMs`.
    static double offsetAt(std::int64_t elapsedMs);
    // A web address that is not ".svg" is a cached picture; anything else an SVG.
    static bool isNetworkPicture(const QString& image);
    bool animating() const { return ticker_.running(); }
    QWidget* picture() const { return picture_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void place();

    QWidget* picture_;
    AskFrameTicker ticker_;
};

} // namespace ask
