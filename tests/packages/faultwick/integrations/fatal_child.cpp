// A process that starts the library for real (its database in the given folder) and then
// dies of an uncaught exception or a fatal message; the tests read what it stored.
// Usage: faultwick_fatal_child <uncaught-main | uncaught-thread | fatal> <support folder>

#include "api/error_report_platform.h"
#include "api/error_report_startup.h"
#include "framework/async/coro.h"
#include "integrations/connectivity_events.h"
#include "integrations/reporting_application.h"

#include <QDir>
#include <QTimer>

#include <stdexcept>
#include <thread>

namespace {

enum ExitCode { kSurvived = 91, kStartFailed = 90, kBadUsage = 92 };

__attribute__((noinline)) void throwUncaught() {
    throw std::runtime_error("disk on fire");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    faultwick::ReportingApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        return kBadUsage;
    }
    faultwick::ErrorReportPlatform platform;
    platform.folders = {args.at(1), QDir(args.at(1)).filePath("documents")};
    platform.connectivity = std::make_shared<faultwick::ConnectivityEvents>();
    if (!runTask(faultwick::ErrorReportStartup::init({}, platform), 10000)) {
        return kStartFailed;
    }
    // The start's own background work first, so only the crash is left to store.
    asyncdetail::spinEventLoopUntil(
        [] {
            return faultwick::ErrorReportStartup::lastRetentionRunFinished() &&
                   faultwick::ErrorReportStartup::startupDrainFinished();
        },
        5000);

    const QString scenario = args.at(0);
    if (scenario == QLatin1String("uncaught-main")) {
        throwUncaught();
    } else if (scenario == QLatin1String("uncaught-thread")) {
        // The UI thread keeps running its loop while the worker dies.
        QTimer::singleShot(0, [] { std::thread(throwUncaught).detach(); });
        return app.exec();
    } else if (scenario == QLatin1String("fatal")) {
        qFatal("disk gone: %d", 28);
    } else {
        return kBadUsage;
    }
    return kSurvived;
}
