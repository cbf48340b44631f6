#pragma once

#include "integrations/framework_error_hook.h"
#include "integrations/integration.h"

#include <memory>

class TimeSource;

namespace faultwick {

// Captures the errors the UI toolkit catches (FrameworkErrorHook): level error, mechanism
// "plimsen_error", handled false, with the context "plimsen" {"library", "context"}. The
// handler that was installed before keeps being called after each capture. Acts while
// effectiveFrameworkErrorCapture holds at registration.
class FrameworkErrorIntegration final
    : public Integration,
      public std::enable_shared_from_this<FrameworkErrorIntegration> {
public:
    // `clock` must outlive the integration's captures.
    explicit FrameworkErrorIntegration(const TimeSource& clock);

    QString name() const override { return QStringLiteral("plimsen_error"); }
    QCoro::Task<void> registerWith(std::shared_ptr<Hub> hub,
                                   std::shared_ptr<ErrorReportOptions> options) override;

    // Starts the capture of one framework error (when registered and enabled) without
    // waiting for it. Safe from any thread.
    void handle(const FrameworkErrorDetails& details) const;

private:
    const TimeSource& clock_;
    std::shared_ptr<Hub> hub_;
};

} // namespace faultwick
