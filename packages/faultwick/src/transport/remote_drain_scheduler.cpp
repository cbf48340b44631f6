/*
 * Turns resume and back-online events into runs of one drain operation, at most one at a time.
 * Both triggers end in drain(), which uses the draining flag as its gate, and runDrain() clears
 * the flag when the operation has ended, whether it succeeded or threw.
 */
#include "transport/remote_drain_scheduler.h"

#include "client/caught_error.h"
#include "client/stack_trace.h"

#include <exception>

namespace faultwick {

// Shared between the scheduler and a running drain, so the scheduler may be destroyed while the
// drain is still suspended.
struct RemoteDrainScheduler::State {
    DrainOperation drain;
    bool wasOnline = true;
    bool draining = false;
    FaultwickLogger logger{QStringLiteral("transport.retry")};
};

RemoteDrainScheduler::RemoteDrainScheduler(DrainOperation drain)
    : state_(std::make_shared<State>()) {
    state_->drain = std::move(drain);
}

RemoteDrainScheduler::~RemoteDrainScheduler() = default;

bool RemoteDrainScheduler::isDraining() const {
    return state_->draining;
}

bool RemoteDrainScheduler::wasOnline() const {
    return state_->wasOnline;
}

void RemoteDrainScheduler::didChangeAppLifecycleState(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) {
        onResumed();
    }
}

void RemoteDrainScheduler::onResumed() {
    state_->logger.fine(QStringLiteral("report.retry.trigger reason=resume"));
    drain(state_);
}

void RemoteDrainScheduler::onConnectivityChanged(bool online) {
    // Compare before overwriting wasOnline. Reports of online, offline, online, online start one
    // drain, at the third.
    const bool trigger = online && !state_->wasOnline;
    state_->wasOnline = online;
    if (trigger) {
        state_->logger.fine(QStringLiteral("report.retry.trigger reason=connectivity"));
        drain(state_);
    }
}

void RemoteDrainScheduler::drain(const std::shared_ptr<State>& state) {
    if (state->draining) {
        return;
    }
    // Set before the call, since runDrain() runs at once up to its first suspension and may even
    // finish; setting it afterwards would leave it true for good.
    state->draining = true;
    // Runs on by itself; the state lives as long as the drain does.
    runDrain(state);
}

QCoro::Task<void> RemoteDrainScheduler::runDrain(std::shared_ptr<State> state) {
    std::exception_ptr failure;
    try {
        co_await state->drain();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString reason = CaughtError::from(failure).text;
        state->logger.warning(QStringLiteral("report.retry.drain.fail reason=") + reason, reason,
                              StackTrace::current().text());
    }
    // Reached after success and failure alike; while the flag stays set, every later trigger is
    // dropped.
    state->draining = false;
}

} // namespace faultwick
