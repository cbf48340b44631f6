#pragma once

#include "client/stack_trace.h"
#include "integrations/integration.h"

#include <chrono>
#include <exception>
#include <memory>

class TimeSource;

namespace faultwick {

// Captures exceptions that nothing caught, on any thread: a std::terminate handler installed
// once per process captures the exception in flight (level error, mechanism "isolate",
// handled false) with the stack at the throw, waits at most terminateFlushTimeout for the
// event to be stored, then hands over to the terminate handler that was in force before (the
// plug-in's crash recorder, if armed later, runs first and calls this one). A terminate
// without an exception is captured with the error "unknown". Acts while
// effectiveFrameworkErrorCapture holds.
class IsolateErrorIntegration final : public Integration,
                                      public std::enable_shared_from_this<IsolateErrorIntegration> {
public:
    static constexpr std::chrono::milliseconds terminateFlushTimeout{2000};

    // `clock` must outlive the integration's captures.
    explicit IsolateErrorIntegration(const TimeSource& clock);

    QString name() const override { return QStringLiteral("isolate"); }
    QCoro::Task<void> registerWith(std::shared_ptr<Hub> hub,
                                   std::shared_ptr<ErrorReportOptions> options) override;

    // Captures one uncaught error and waits for it (bounded); false when nothing was
    // captured (not registered, switched off) or the wait ran out. Safe from any thread.
    bool onUncaught(std::exception_ptr error, StackTrace stack) const;

private:
    const TimeSource& clock_;
    std::shared_ptr<Hub> hub_;
};

} // namespace faultwick
