/*
 * Keeps at most one timer on the time source: run() cancels the pending one before scheduling the
 * next.
 */
#include "utils/common/debouncer.h"

#include "framework/async/real_time_source.h"

Debouncer::Debouncer(std::chrono::milliseconds delay)
    : Debouncer(delay, RealTimeSource::instance()) {
}

Debouncer::Debouncer(std::chrono::milliseconds delay, TimeSource& timeSource)
    : delay_(delay), timeSource_(timeSource) {
}

Debouncer::~Debouncer() {
    dispose();
}

void Debouncer::run(std::function<void()> callback) {
    dispose();
    pending_ =
        timeSource_.singleShot(delay_.count(), nullptr, [this, callback = std::move(callback)] {
            // Cleared before the call, so a callback that calls run() again does not cancel a
            // timer already fired.
            pending_ = 0;
            callback();
        });
}

void Debouncer::dispose() {
    if (pending_ != 0) {
        timeSource_.cancel(pending_);
        pending_ = 0;
    }
}
