/*
 * Records a breadcrumb for each change the lifecycle signals. registerWith ensures the binding,
 * keeps the hub and connects the signal to didChangeAppLifecycleState(), which checks the hub's
 * options again before adding anything.
 */
#include "integrations/widgets_lifecycle_integration.h"

#include "api/error_report.h"
#include "api/hub.h"
#include "framework/async/time_source.h"
#include "options/error_report_options.h"

#include <QJsonObject>

namespace faultwick {

WidgetsLifecycleIntegration::WidgetsLifecycleIntegration(std::shared_ptr<AppLifecycle> lifecycle,
                                                         const TimeSource& clock)
    : lifecycle_(std::move(lifecycle)), clock_(clock) {
}

QCoro::Task<void>
WidgetsLifecycleIntegration::registerWith(std::shared_ptr<Hub> hub,
                                          std::shared_ptr<ErrorReportOptions> options) {
    // Nothing is connected in this case, so switching breadcrumbs on later has no effect without a
    // new registration; switching them off later does.
    if (!options->enabled || !options->breadcrumbs) {
        co_return;
    }
    // Comes first because it may throw, and then neither the hub is kept nor the signal connected.
    lifecycle_->ensureBinding();
    hub_ = std::move(hub);
    // The connection belongs to the lifecycle and may outlast this object. A strong pointer would
    // form a cycle, as the integration owns the lifecycle.
    const std::weak_ptr<const WidgetsLifecycleIntegration> self = weak_from_this();
    QObject::connect(lifecycle_.get(), &AppLifecycle::stateChanged, lifecycle_.get(),
                     [self](AppLifecycleState state) {
                         if (const auto integration = self.lock()) {
                             integration->didChangeAppLifecycleState(state);
                         }
                     });
}

void WidgetsLifecycleIntegration::didChangeAppLifecycleState(AppLifecycleState state) const {
    // Null until a registration has gone through.
    if (!hub_) {
        return;
    }
    const ErrorReportOptions& options = *hub_->options();
    if (!options.enabled || !options.breadcrumbs) {
        return;
    }
    ReportBreadcrumb breadcrumb;
    breadcrumb.type = QStringLiteral("navigation");
    breadcrumb.category = QStringLiteral("app.lifecycle");
    breadcrumb.level = ReportLevel::Info;
    breadcrumb.data = QJsonObject{{QStringLiteral("state"), appLifecycleStateName(state)}};
    breadcrumb.timestamp = clock_.now().toUTC();
    ErrorReport::addBreadcrumb(breadcrumb);
}

} // namespace faultwick
