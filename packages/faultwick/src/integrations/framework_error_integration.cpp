/*
 * Puts a capturing handler in front of whatever FrameworkErrorHook holds at registration. Each
 * reported error goes first to handle(), which starts a capture through the hub without waiting,
 * and then to the previous handler.
 */
#include "integrations/framework_error_integration.h"

#include "api/hub.h"
#include "integrations/integration_capture.h"
#include "options/error_report_options.h"

#include <QJsonObject>

namespace faultwick {

FrameworkErrorIntegration::FrameworkErrorIntegration(const TimeSource& clock) : clock_(clock) {
}

QCoro::Task<void>
FrameworkErrorIntegration::registerWith(std::shared_ptr<Hub> hub,
                                        std::shared_ptr<ErrorReportOptions> options) {
    if (!options->effectiveFrameworkErrorCapture()) {
        co_return;
    }
    hub_ = std::move(hub);
    // The hook lives as long as the process; a strong pointer here would keep the integration and
    // its hub alive with it. Once the integration is gone, the handler only forwards.
    const std::weak_ptr<const FrameworkErrorIntegration> self = weak_from_this();
    FrameworkErrorHook::Handler previous = FrameworkErrorHook::handler();
    FrameworkErrorHook::setHandler([self, previous](const FrameworkErrorDetails& details) {
        if (const auto integration = self.lock()) {
            integration->handle(details);
        }
        // The toolkit's own reporting goes on as before.
        if (previous) {
            previous(details);
        }
    });
}

void FrameworkErrorIntegration::handle(const FrameworkErrorDetails& details) const {
    // Checked per error, so clearing enabled after registration stops captures while the handler
    // stays installed.
    if (!hub_ || !hub_->options()->enabled) {
        return;
    }
    QJsonObject framework{{QStringLiteral("library"), details.library}};
    // The key is left out, not written as null, when no context is known.
    if (details.context) {
        framework.insert(QStringLiteral("context"), *details.context);
    }
    IntegrationCapture::start(hub_, clock_, QStringLiteral("plimsen_error"),
                              details.stack.value_or(StackTrace::current()), details.exception,
                              {{QStringLiteral("plimsen"), framework}});
}

} // namespace faultwick
