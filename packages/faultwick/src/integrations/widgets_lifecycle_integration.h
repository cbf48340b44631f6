#pragma once

#include "integrations/app_lifecycle.h"
#include "integrations/integration.h"

#include <memory>

class TimeSource;

namespace faultwick {

// A breadcrumb per change of the application's lifecycle: type "navigation", category
// "app.lifecycle", level info, data {"state": "resumed" | "inactive" | "hidden" | "paused" |
// "detached"}. Acts while `enabled` and `breadcrumbs` are on; needs the toolkit's binding.
class WidgetsLifecycleIntegration final
    : public Integration,
      public std::enable_shared_from_this<WidgetsLifecycleIntegration> {
public:
    // `clock` must outlive the integration.
    WidgetsLifecycleIntegration(std::shared_ptr<AppLifecycle> lifecycle, const TimeSource& clock);

    QString name() const override { return QStringLiteral("widgets_lifecycle"); }
    QCoro::Task<void> registerWith(std::shared_ptr<Hub> hub,
                                   std::shared_ptr<ErrorReportOptions> options) override;

    void didChangeAppLifecycleState(AppLifecycleState state) const;

private:
    std::shared_ptr<AppLifecycle> lifecycle_;
    const TimeSource& clock_;
    std::shared_ptr<Hub> hub_;
};

} // namespace faultwick
