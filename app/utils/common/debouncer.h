#pragma once

#include "framework/async/time_source.h"

#include <chrono>
#include <functional>

// Input debouncing: only the last call of run() within the delay fires. The
// owner disposes it (or destroys it) when it goes, and nothing fires afterwards.
class Debouncer {
public:
    explicit Debouncer(std::chrono::milliseconds delay);
    Debouncer(std::chrono::milliseconds delay, TimeSource& timeSource);
    ~Debouncer();
    Debouncer(const Debouncer&) = delete;
    Debouncer& operator=(const Debouncer&) = delete;

    // Cancels the pending callback, if any, and schedules this one after the delay.
    void run(std::function<void()> callback);
    // Cancels the pending callback and forgets it.
    void dispose();
    bool isPending() const { return pending_ != 0; }

private:
    std::chrono::milliseconds delay_;
    TimeSource& timeSource_;
    TimeSource::TimerId pending_ = 0;
};
