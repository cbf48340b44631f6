/*
 * Feeds Qt's process-wide message logging into error captures. registerWith publishes the
 * integration in a mutex-guarded HandlerState and installs onMessage at most once; onMessage
 * passes a message to handle() and then on to the previous handler. handle() wraps critical and
 * fatal messages in a QtMessageError and captures them, blocking only for fatal ones. The state
 * holds the integration weakly, so after its destruction the handler stays installed and merely
 * forwards.
 */
#include "integrations/platform_dispatcher_error_integration.h"

#include "api/hub.h"
#include "integrations/blocking_capture.h"
#include "integrations/integration_capture.h"
#include "integrations/qt_message_error.h"
#include "options/error_report_options.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace faultwick {

namespace {

struct HandlerState {
    std::mutex mutex;
    std::weak_ptr<const PlatformDispatcherErrorIntegration> current;
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

HandlerState& handlerState() {
    static HandlerState instance;
    return instance;
}

// A message logged while this thread handles one (by the capture's own code, say) is not
// captured again.
thread_local bool handlingMessage = false;

// Hub, stack and error are taken by value so that the coroutine's frame owns them across the
// await; `clock` is only referenced and must outlive it.
QCoro::Task<void> captureMessageAndForget(std::shared_ptr<Hub> hub, const TimeSource& clock,
                                          StackTrace stack, std::exception_ptr error) {
    co_await IntegrationCapture::run(std::move(hub), clock, QStringLiteral("platform_dispatcher"),
                                     std::move(stack), std::move(error));
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    std::shared_ptr<const PlatformDispatcherErrorIntegration> integration;
    QtMessageHandler previous = nullptr;
    {
        // Held just for the copies: the mutex is not recursive, and code called below may log and
        // enter onMessage again. The locked pointer keeps the integration alive during handle().
        std::lock_guard lock(handlerState().mutex);
        integration = handlerState().current.lock();
        previous = handlerState().previous;
    }
    if (integration && !handlingMessage &&
        !PlatformDispatcherErrorIntegration::isLibraryCategory(context.category)) {
        handlingMessage = true;
        try {
            integration->handle(type, QString::fromUtf8(context.category), message);
        } catch (...) {
            // A message handler must not throw into Qt's logging.
        }
        // Reached after an exception too, as the catch above swallows them all; otherwise this
        // thread would stop capturing.
        handlingMessage = false;
    }
    // Forwarding comes after the capture, so a previous handler that ends the process cannot
    // forestall it.
    if (previous) {
        previous(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

} // namespace

PlatformDispatcherErrorIntegration::PlatformDispatcherErrorIntegration(const TimeSource& clock)
    : clock_(clock) {
}

QCoro::Task<void>
PlatformDispatcherErrorIntegration::registerWith(std::shared_ptr<Hub> hub,
                                                 std::shared_ptr<ErrorReportOptions> options) {
    if (!options->enabled) {
        co_return;
    }
    hub_ = std::move(hub);
    HandlerState& state = handlerState();
    std::lock_guard lock(state.mutex);
    // Needs the integration to be owned by a shared_ptr; without one the weak pointer is empty and
    // nothing is captured.
    state.current = weak_from_this();
    // A second install would return onMessage as its own predecessor, and each message would then
    // recurse without end.
    if (!state.installed) {
        state.installed = true;
        state.previous = qInstallMessageHandler(&onMessage);
    }
}

bool PlatformDispatcherErrorIntegration::handle(QtMsgType type, const QString& category,
                                                const QString& message) const {
    if (type != QtCriticalMsg && type != QtFatalMsg) {
        return false;
    }
    // Asked per message, so a change of the hub's options takes effect without a new registration.
    if (!hub_ || !hub_->options()->effectivePlatformDispatcherCapture()) {
        return false;
    }
    // Taken while the logging call is still on this thread's stack.
    StackTrace stack = StackTrace::current();
    std::exception_ptr error = std::make_exception_ptr(QtMessageError(type, category, message));
    if (type == QtFatalMsg) {
        // Qt aborts once the handlers return: wait for the event to be stored.
        const std::shared_ptr<Hub> hub = hub_;
        const TimeSource& clock = clock_;
        BlockingCapture::run([hub, &clock, stack,
                              error] { return captureMessageAndForget(hub, clock, stack, error); },
                             fatalFlushTimeout);
        return true;
    }
    IntegrationCapture::start(hub_, clock_, QStringLiteral("platform_dispatcher"), std::move(stack),
                              std::move(error));
    return true;
}

bool PlatformDispatcherErrorIntegration::isLibraryCategory(const char* category) {
    // The ten characters include the dot: "faultwick.integration.load_release" matches,
    // "faultwicket" does not. A null category is not the library's.
    return category && std::strncmp(category, "faultwick.", 10) == 0;
}

} // namespace faultwick
