#pragma once

#include "integrations/app_lifecycle.h"
#include "integrations/integration.h"

#include <memory>

namespace faultwick {

// Makes sure the UI toolkit's binding exists (a QGuiApplication the lifecycle can follow)
// before the integrations that need it; fails the registration otherwise. Reports nothing.
class ToolkitBindingIntegration final : public Integration {
public:
    explicit ToolkitBindingIntegration(std::shared_ptr<AppLifecycle> lifecycle);

    QString name() const override { return QStringLiteral("widgets_plimsen_binding"); }
    QCoro::Task<void> registerWith(std::shared_ptr<Hub> hub,
                                   std::shared_ptr<ErrorReportOptions> options) override;

private:
    std::shared_ptr<AppLifecycle> lifecycle_;
};

} // namespace faultwick
