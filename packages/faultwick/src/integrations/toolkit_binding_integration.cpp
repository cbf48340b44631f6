/*
 * Calls ensureBinding() on the shared lifecycle and ignores both the hub and the options.
 */
#include "integrations/toolkit_binding_integration.h"

namespace faultwick {

ToolkitBindingIntegration::ToolkitBindingIntegration(std::shared_ptr<AppLifecycle> lifecycle)
    : lifecycle_(std::move(lifecycle)) {
}

QCoro::Task<void> ToolkitBindingIntegration::registerWith(std::shared_ptr<Hub>,
                                                          std::shared_ptr<ErrorReportOptions>) {
    lifecycle_->ensureBinding();
    // Makes this a coroutine, so an exception from ensureBinding() is stored in the task and
    // reaches whoever awaits it.
    co_return;
}

} // namespace faultwick
