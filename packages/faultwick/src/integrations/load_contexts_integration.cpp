/*
 * Collects the contexts with four coroutines and merges them into the scope in a single
 * configureScope call. registerWith wraps each collector in safe(), which turns a timeout or an
 * exception into nullopt, so one failure does not cost the other contexts. pick() then settles
 * each field between what the scope holds and what was loaded. The switch of a single context is
 * read only at that merge, so a context that is switched off is still collected and then dropped.
 */
#include "integrations/load_contexts_integration.h"

#include "api/hub.h"
#include "api/scope.h"
#include "client/caught_error.h"
#include "client/stack_trace.h"
#include "context/app_context_loader.h"
#include "context/device_context_loader.h"
#include "context/process_context_loader.h"
#include "framework/async/time_source.h"
#include "framework/channels/binary_messenger.h"
#include "native/timed_task.h"
#include "options/error_report_options.h"

namespace faultwick {

namespace {

QCoro::Task<RuntimeContext> collectRuntime() {
    co_return ProcessContextLoader::runtime();
}

QCoro::Task<CultureContext> collectCulture(QDateTime now) {
    co_return ProcessContextLoader::culture(now);
}

// The present context when the scope has one, else the loaded one where its switch allows.
template <class C>
std::optional<C> pick(const std::optional<C>& present, const std::optional<C>& loaded,
                      bool allowed) {
    // A present context wins even when its switch is off; the switch governs loaded values only.
    if (present) {
        return present;
    }
    return allowed ? loaded : std::nullopt;
}

} // namespace

LoadContextsIntegration::LoadContextsIntegration(BinaryMessenger* messenger, TimeSource& timeSource,
                                                 std::shared_ptr<AppLifecycle> lifecycle)
    : messenger_(messenger), timeSource_(timeSource), lifecycle_(std::move(lifecycle)) {
}

template <class T>
QCoro::Task<std::optional<T>> LoadContextsIntegration::safe(QCoro::Task<T> collector,
                                                            QString kind) {
    try {
        // The co_await has to stay inside the try, since a collector's exception is rethrown here.
        co_return co_await withTimeout(std::move(collector), timeSource_, collectorTimeout);
    } catch (const CallTimeoutError&) {
        logger_.warning(QStringLiteral("context.load.fail kind=%1 reason=timeout").arg(kind));
    } catch (...) {
        const QString reason = CaughtError::currentText();
        logger_.warning(QStringLiteral("context.load.fail kind=%1 reason=%2").arg(kind, reason),
                        reason, StackTrace::current().text());
    }
    co_return std::nullopt;
}

QCoro::Task<void>
LoadContextsIntegration::registerWith(std::shared_ptr<Hub> hub,
                                      std::shared_ptr<ErrorReportOptions> options) {
    if (!options->enabled || !options->loadContexts) {
        co_return;
    }
    // Tasks start at once, so the four collectors run side by side; then each is joined.
    auto deviceAndOs =
        safe(DeviceContextLoader::load(messenger_.data()), QStringLiteral("device+os"));
    auto app = safe(AppContextLoader::load(messenger_.data(), lifecycle_, timeSource_),
                    QStringLiteral("app"));
    auto runtime = safe(collectRuntime(), QStringLiteral("runtime"));
    auto culture = safe(collectCulture(timeSource_.now()), QStringLiteral("culture"));
    // The waits overlap, so joining in turn costs about as long as the slowest collector: four
    // late ones take about 2 seconds, not 8.
    const std::optional<std::pair<DeviceContext, OsContext>> loadedDevice = co_await deviceAndOs;
    const std::optional<AppContext> loadedApp = co_await app;
    const std::optional<RuntimeContext> loadedRuntime = co_await runtime;
    const std::optional<CultureContext> loadedCulture = co_await culture;

    // The scope is read after the waits, so a context set while the collectors ran counts as
    // present.
    hub->configureScope([&](Scope& scope) {
        const ReportContexts& present = scope.contexts;
        ReportContexts next;
        // Device and os arrive as one pair and go missing together when that collector fails, yet
        // each has its own switch.
        next.device =
            pick(present.device, loadedDevice ? std::optional(loadedDevice->first) : std::nullopt,
                 options->effectiveDeviceContext());
        next.os =
            pick(present.os, loadedDevice ? std::optional(loadedDevice->second) : std::nullopt,
                 options->effectiveOsContext());
        next.app = pick(present.app, loadedApp, options->effectiveAppContext());
        next.runtime = pick(present.runtime, loadedRuntime, options->effectiveRuntimeContext());
        next.culture = pick(present.culture, loadedCulture, options->effectiveCultureContext());
        // `next` starts empty and replaces the whole value, so whatever is not copied here is lost
        // from the scope.
        next.contexts = present.contexts;
        scope.contexts = next;
    });
}

} // namespace faultwick
