/*
 * Steps a widget's opacity towards a target with one-shot timers. fadeTo() records the start and
 * end, each tick() derives the opacity from elapsed time and schedules the next, and apply() alone
 * touches the widget. A nonzero timer_ means a fade is running.
 */
#include "features/conversation/presentation/widgets/chat_page/chat_opacity_fade.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <algorithm>

ChatOpacityFade::ChatOpacityFade(QWidget* target, TimeSource& time, std::int64_t durationMs)
    : QObject(target), target_(target), time_(time), durationMs_(durationMs) {
}

void ChatOpacityFade::fadeTo(double opacity) {
    opacity = std::clamp(opacity, 0.0, 1.0);
    // Repeating the current target must not restart the clock, or frequent calls would keep
    // postponing the end.
    if (opacity == to_ && (isFading() || opacity == current_)) {
        return;
    }
    if (timer_ != 0) {
        time_.cancel(timer_);
        timer_ = 0;
    }
    from_ = current_;
    // Must be set before apply(), which reads to_ to keep a widget that starts at 0 visible while
    // it fades in.
    to_ = opacity;
    startMs_ = time_.elapsedMs();
    if (durationMs_ <= 0) {
        apply(to_);
        return;
    }
    apply(from_);
    timer_ = time_.singleShot(std::min(kFrameMs, durationMs_), this, [this] { tick(); });
}

void ChatOpacityFade::jumpTo(double opacity) {
    if (timer_ != 0) {
        time_.cancel(timer_);
        timer_ = 0;
    }
    to_ = std::clamp(opacity, 0.0, 1.0);
    from_ = to_;
    apply(to_);
}

void ChatOpacityFade::tick() {
    timer_ = 0;
    const std::int64_t elapsed = time_.elapsedMs() - startMs_;
    if (elapsed >= durationMs_) {
        apply(to_);
        return;
    }
    static const QEasingCurve curve(QEasingCurve::InOutQuad);
    const double progress = curve.valueForProgress(double(elapsed) / double(durationMs_));
    apply(from_ + (to_ - from_) * progress);
    // The last wait is cut to the time left: after 192 of 200 ms it is 8 ms, not 16.
    timer_ = time_.singleShot(std::min(kFrameMs, durationMs_ - elapsed), this, [this] { tick(); });
}

void ChatOpacityFade::apply(double opacity) {
    current_ = opacity;
    if (!target_) {
        return;
    }
    if (opacity >= 1.0) {
        // Qt deletes the installed effect here, so a later fade creates a new one.
        target_->setGraphicsEffect(nullptr);
        target_->setVisible(true);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(target_->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(target_);
        target_->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
    // Gone at 0 unless fading in: no paint and no share of the pointer.
    target_->setVisible(opacity > 0.0 || to_ > 0.0);
}
