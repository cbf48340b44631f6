#pragma once

#include "api/error_report_platform.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class TimeSource;

namespace faultwick {

class ErrorReportOptions;

// Starts the error-reporting library once per process and keeps what it builds: the library
// database, the event store, the upload transport (with a sender when a collector is set), the
// HTTP capture store and recorder chain, the WebSocket capture store, the client and the hub,
// which goes to the ErrorReport facade; then the default integrations, the retention prune at
// start and on every return to the foreground, a first upload drain and the drain scheduler
// (on resume and when the network returns). Logs to "faultwick.facade". UI thread only.
//
// The application's bootstrap:
//   co_await ErrorReportStartup::init(configure, ErrorReportPlatform{messenger});
// catching what it throws (log it and run on without error reporting).
class ErrorReportStartup {
public:
    using Configure = std::function<void(ErrorReportOptions&)>;

    static constexpr std::chrono::milliseconds appInfoTimeout{2000};

    ErrorReportStartup() = delete;

    // Throws std::logic_error (secondInitMessage()) while the library is started or being
    // started, InvalidOptionError for options that validation refuses, and whatever
    // `configure` throws; in those cases nothing is made and a later init may try again.
    // Nothing after the options can fail: each step contains its own failures.
    static QCoro::Task<void> init(Configure configure, ErrorReportPlatform platform = {});

    // "ErrorReport.init called twice without close() — call ErrorReport.close() first."
    static QString secondInitMessage();

    // The version the library database records: `release` when set and not empty, else
    // "<version>+<build>" from the plug-in's application information (at most 2 s), none
    // without a version or on a failure (logged "report.db.app_version.resolve_fail").
    static QCoro::Task<std::optional<QString>>
    resolveCurrentAppVersion(const ErrorReportOptions& options, BinaryMessenger* messenger,
                             TimeSource& timeSource);

    // Keeps the event store, the HTTP calls and the WebSocket connections within the options'
    // limits; the three prunes run side by side and each contains its failures. Does nothing
    // before the start.
    static QCoro::Task<void> runRetentionPrune();

    // Drops the library and everything the start made (the facade counts as not started);
    // work already running finishes on its own. Then init may run again.
    static void close();

    // What the start did, for inspection.
    static QStringList registeredIntegrationNames();
    static bool hasPruneObserver();
    static bool hasDrainScheduler();
    // True while a drain started by the scheduler runs (its triggers are dropped meanwhile).
    static bool isSchedulerDraining();
    static bool hasRemoteSender();
    // True once the latest retention run (at start or on resume) has finished.
    static bool lastRetentionRunFinished();
    // True once the drain started by init has finished.
    static bool startupDrainFinished();
};

} // namespace faultwick
