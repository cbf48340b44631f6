/*
 * Holds a keep-alive link until a timer closes it, and cancels the timer if the provider is
 * disposed first.
 */
#include "core/session/warm_cache_ref.h"

#include "framework/async/time_source.h"
#include "framework/state/ref.h"

#include <memory>

void keepAliveFor(Ref& ref, std::int64_t durationMs) {
    auto link = std::make_shared<KeepAliveLink>(ref.keepAlive());
    TimeSource& time = ref.timeSource();
    const auto timer = time.singleShot(durationMs, ref.lifetime(), [link] { link->close(); });
    ref.onDispose([&time, timer] { time.cancel(timer); });
}
