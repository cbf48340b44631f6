#pragma once

#include "framework/async/time_source.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QGraphicsOpacityEffect;
class QWidget;

// Fades a widget's opacity in steps of the TimeSource, so tests drive it with virtual time.
// Fully opaque the widget carries no effect (an effect renders the whole subtree off screen
// on every paint); faded out to 0 it is hidden.
class ChatOpacityFade : public QObject {
public:
    static constexpr std::int64_t kDefaultDurationMs = 200;
    static constexpr std::int64_t kFrameMs = 16;

    ChatOpacityFade(QWidget* target, TimeSource& time,
                    std::int64_t durationMs = kDefaultDurationMs);

    // Animates from the current opacity to `opacity` (0 .. 1); a fade in progress turns.
    void fadeTo(double opacity);
    // Sets the opacity at once, ending any fade.
    void jumpTo(double opacity);

    double opacity() const { return current_; }
    double targetOpacity() const { return to_; }
    bool isFading() const { return timer_ != 0; }

private:
    void tick();
    void apply(double opacity);

    QPointer<QWidget> target_;
    TimeSource& time_;
    std::int64_t durationMs_;
    double from_ = 1;
    double to_ = 1;
    double current_ = 1;
    std::int64_t startMs_ = 0;
    TimeSource::TimerId timer_ = 0;
};
