/*
 * Asks the native side for the application's information and writes the missing release and dist
 * into the shared options object, where other holders of those options see them. A timeout or an
 * error ends in a warning, so the registration itself still completes.
 */
#include "integrations/load_release_integration.h"

#include "client/caught_error.h"
#include "client/stack_trace.h"
#include "framework/channels/binary_messenger.h"
#include "native/native_info_channel.h"
#include "native/timed_task.h"
#include "options/error_report_options.h"

namespace faultwick {

LoadReleaseIntegration::LoadReleaseIntegration(BinaryMessenger* messenger, TimeSource& timeSource)
    : messenger_(messenger), timeSource_(timeSource) {
}

QCoro::Task<void>
LoadReleaseIntegration::registerWith(std::shared_ptr<Hub>,
                                     std::shared_ptr<ErrorReportOptions> options) {
    // One missing value is enough to make the call.
    if (options->release && options->dist) {
        co_return;
    }
    try {
        const NativeInfoChannel channel(messenger_.data());
        // Named first: GCC 12 mishandles an owning temporary inside a co_await expression.
        QCoro::Task<QVariantMap> timed =
            withTimeout(channel.getAppInfo(), timeSource_, infoTimeout);
        const QVariantMap info = co_await timed;
        const QVariant package = info.value(QStringLiteral("packageName"));
        const QString version = info.value(QStringLiteral("version")).toString();
        const QString build = info.value(QStringLiteral("buildNumber")).toString();
        // Without a version neither field is filled, even if a build number came.
        if (version.isEmpty()) {
            co_return;
        }
        if (!options->release) {
            options->release = (package.isNull() ? QString() : package.toString()) +
                               QLatin1Char('@') + version + QLatin1Char('+') + build;
        }
        if (!options->dist) {
            options->dist = build;
        }
    } catch (const CallTimeoutError&) {
        logger_.warning(QStringLiteral("integration.load_release.fail reason=timeout"));
    } catch (...) {
        logger_.warning(QStringLiteral("integration.load_release.fail"), CaughtError::currentText(),
                        StackTrace::current().text());
    }
}

} // namespace faultwick
