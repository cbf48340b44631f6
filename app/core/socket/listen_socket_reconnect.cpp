/*
 * Wraps the service's connected signal so that a callback runs on reconnects only, with its state
 * kept in the closure that the service holds.
 */
#include "core/socket/listen_socket_reconnect.h"

#include "core/socket/reverb_service.h"

#include <QDateTime>

#include <memory>
#include <optional>

namespace {

constexpr qint64 minimumGapMs = 5000;

struct ListenerState {
    bool seenConnection = false;
    std::optional<QDateTime> lastRun;
};

} // namespace

ReverbStreamSubscription listenSocketReconnect(ReverbService& service,
                                               std::function<void()> callback) {
    auto state = std::make_shared<ListenerState>();
    state->seenConnection = service.isConnected();
    TimeSource* time = &service.timeSource();
    return service.onConnected([state, time, callback = std::move(callback)] {
        if (!state->seenConnection) {
            // The first connection this listener sees is not a reconnect.
            state->seenConnection = true;
            return;
        }
        const QDateTime now = time->now();
        // A dropped event leaves lastRun alone, so drops do not extend the gap: after a run at 0
        // s, an event at 3 s is dropped and one at 5 s runs.
        if (state->lastRun && state->lastRun->msecsTo(now) < minimumGapMs) {
            return;
        }
        state->lastRun = now;
        callback();
    });
}
