/*
 * Records each event first, then runs the hook, throws, waits or answers, in that order, so a test
 * sees the event even when the send fails.
 */
#include "recording_transport.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"

#include <stdexcept>

namespace faultwick::test {

QCoro::Task<std::optional<ReportId>>
RecordingTransport::sendEvent(ReportEvent event, std::optional<std::chrono::milliseconds> window) {
    sent_.append(Sent{event, window});
    if (onSend) {
        onSend(event);
    }
    if (throwText) {
        throw std::runtime_error(throwText->toStdString());
    }
    // Without a time source the delay is ignored.
    if (timeSource && delayMs > 0) {
        co_await delay(*timeSource, delayMs);
    }
    if (failToStore) {
        co_return std::nullopt;
    }
    co_return event.eventId;
}

} // namespace faultwick::test
