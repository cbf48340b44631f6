/*
 * Captures an exception that ends the process, through a terminate handler shared by the whole
 * process. registerWith() publishes the integration in a global state and installs the handler
 * once. When std::terminate runs, onTerminate() looks the integration up, lets onUncaught()
 * capture with a bounded wait, then calls the previous handler and aborts if that returns.
 */
#include "integrations/isolate_error_integration.h"

#include "api/hub.h"
#include "integrations/blocking_capture.h"
#include "integrations/integration_capture.h"
#include "options/error_report_options.h"

#include <QString>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace faultwick {

namespace {

struct TerminateState {
    std::mutex mutex;
    // Weak, so the global state doesn't keep an integration alive; once it is destroyed,
    // onTerminate() skips the capture.
    std::weak_ptr<const IsolateErrorIntegration> current;
    std::terminate_handler previous = nullptr;
    bool installed = false;
};

TerminateState& terminateState() {
    static TerminateState instance;
    return instance;
}

// Drops the report id to fit the Task<void> that BlockingCapture expects. By-value parameters keep
// the hub, stack and error in the coroutine frame if the capture outlives the wait.
QCoro::Task<void> captureTerminateAndForget(std::shared_ptr<Hub> hub, const TimeSource& clock,
                                            StackTrace stack, std::exception_ptr error) {
    co_await IntegrationCapture::run(std::move(hub), clock, QStringLiteral("isolate"),
                                     std::move(stack), std::move(error));
}

[[noreturn]] void onTerminate() {
    static std::atomic<bool> entered{false};
    std::shared_ptr<const IsolateErrorIntegration> integration;
    std::terminate_handler previous = nullptr;
    {
        // Held only while copying: the capture may wait up to two seconds, and another terminating
        // thread must not block on this mutex meanwhile.
        std::lock_guard lock(terminateState().mutex);
        integration = terminateState().current.lock();
        previous = terminateState().previous;
    }
    // Only the first thread to get here captures; any other one goes straight on.
    if (integration && !entered.exchange(true)) {
        try {
            integration->onUncaught(std::current_exception(), StackTrace::current());
        } catch (...) {
            // The process ends either way.
        }
    }
    if (previous) {
        previous();
    }
    std::abort();
}

} // namespace

IsolateErrorIntegration::IsolateErrorIntegration(const TimeSource& clock) : clock_(clock) {
}

QCoro::Task<void>
IsolateErrorIntegration::registerWith(std::shared_ptr<Hub> hub,
                                      std::shared_ptr<ErrorReportOptions> options) {
    if (!options->effectiveFrameworkErrorCapture()) {
        co_return;
    }
    hub_ = std::move(hub);
    TerminateState& state = terminateState();
    std::lock_guard lock(state.mutex);
    state.current = weak_from_this();
    // Installing twice would return onTerminate itself as the previous handler, and it would then
    // call itself without end. A later registration only replaces the current integration.
    if (!state.installed) {
        state.installed = true;
        state.previous = std::set_terminate(&onTerminate);
    }
}

bool IsolateErrorIntegration::onUncaught(std::exception_ptr error, StackTrace stack) const {
    if (!hub_ || !hub_->options()->enabled) {
        return false;
    }
    // std::terminate can be called with no exception in flight, which gives a null pointer here.
    if (!error) {
        error = std::make_exception_ptr(QStringLiteral("unknown"));
    }
    // Local copies keep the lambda from capturing this, so a capture still running after the
    // time-out doesn't depend on the integration.
    const std::shared_ptr<Hub> hub = hub_;
    const TimeSource& clock = clock_;
    return BlockingCapture::run(
        [hub, &clock, stack, error] { return captureTerminateAndForget(hub, clock, stack, error); },
        terminateFlushTimeout);
}

} // namespace faultwick
