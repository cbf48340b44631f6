/*
 * Runs the countdown of a payment code on the container's time source. Building or reissuing sets
 * the seconds to full and starts a periodic timer, whose ticks write each new value until zero
 * ends it. Each start cancels the timer before it.
 */
#include "features/token_management/presentation/providers/token_qr_notifier.h"

#include "framework/state/ref.h"

#include <algorithm>

QString TokenQrState::label() const {
    // Without the clamp, -3 would put a minus sign into the text.
    const int seconds = std::max(secondsLeft, 0);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

TokenQrState TokenQrNotifier::build(Ref& ref) {
    time_ = &ref.timeSource();
    lifetime_ = ref.lifetime();
    ref.onDispose([this] { cancel(); });
    start();
    return TokenQrState{validSeconds};
}

void TokenQrNotifier::reissue() {
    setState(TokenQrState{validSeconds});
    start();
}

bool TokenQrNotifier::isCounting() const {
    return timer_ && time_ && time_->isActive(*timer_);
}

void TokenQrNotifier::start() {
    cancel();
    if (!time_ || !lifetime_) {
        return;
    }
    timer_ = time_->periodic(1000, lifetime_, [this] { tick(); });
}

void TokenQrNotifier::tick() {
    const int next = state().secondsLeft - 1;
    if (next > 0) {
        setState(TokenQrState{next});
        return;
    }
    // Stopped before the last write, so whoever reacts to 0 already finds isCounting false.
    cancel();
    setState(TokenQrState{0});
}

void TokenQrNotifier::cancel() {
    if (timer_ && time_) {
        time_->cancel(*timer_);
    }
    timer_.reset();
}
