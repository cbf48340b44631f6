/*
 * Builds the list of integrations that connect the library to the running application, handing
 * each the parts of the platform it works with. The lifecycle and the messenger each go to three
 * of them, and all but the first get the time source.
 */
#include "integrations/default_integrations.h"

#include "api/error_report_platform.h"
#include "integrations/framework_error_integration.h"
#include "integrations/isolate_error_integration.h"
#include "integrations/load_contexts_integration.h"
#include "integrations/load_release_integration.h"
#include "integrations/platform_dispatcher_error_integration.h"
#include "integrations/toolkit_binding_integration.h"
#include "integrations/widgets_lifecycle_integration.h"
#include "native/native_crash_integration.h"

namespace faultwick {

QList<std::shared_ptr<Integration>> defaultIntegrations(const ErrorReportPlatform& platform,
                                                        TimeSource& timeSource) {
    BinaryMessenger* messenger = platform.messenger.data();
    // List order is registration order, and each registration is awaited before the next. Shared
    // ownership matters beyond lifetime: FrameworkErrorIntegration and IsolateErrorIntegration
    // call weak_from_this() when registering, which yields an empty pointer for an object no
    // shared_ptr owns.
    return {
        std::make_shared<ToolkitBindingIntegration>(platform.lifecycle),
        std::make_shared<LoadReleaseIntegration>(messenger, timeSource),
        std::make_shared<LoadContextsIntegration>(messenger, timeSource, platform.lifecycle),
        std::make_shared<FrameworkErrorIntegration>(timeSource),
        std::make_shared<PlatformDispatcherErrorIntegration>(timeSource),
        std::make_shared<IsolateErrorIntegration>(timeSource),
        std::make_shared<WidgetsLifecycleIntegration>(platform.lifecycle, timeSource),
        std::make_shared<NativeCrashIntegration>(messenger, timeSource, platform.folders.supportDir,
                                                 platform.folders.documentsDir),
    };
}

} // namespace faultwick
