#include "api/error_report_startup.h"

#include "api/error_report.h"
#include "api/hub.h"
#include "client/caught_error.h"
#include "client/error_report_client_impl.h"
#include "client/stack_trace.h"
#include "db/app_database.h"
#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"
#include "http/drift_http_recorder.h"
#include "http/event_capturing_http_recorder.h"
#include "http/http_error_event.h"
#include "http/http_repository.h"
#include "http/http_service_impl.h"
#include "integrations/app_lifecycle.h"
#include "integrations/default_integrations.h"
#include "integrations/integration.h"
#include "integrations/qt_app_lifecycle.h"
#include "integrations/qt_connectivity_events.h"
#include "native/native_info_channel.h"
#include "native/timed_task.h"
#include "options/error_report_options.h"
#include "repository/recent_capture_cache.h"
#include "repository/report_repository.h"
#include "service/report_service_impl.h"
#include "transport/drift_report_transport.h"
#include "transport/http_report_sender.h"
#include "transport/remote_drain_scheduler.h"
#include "util/faultwick_logger.h"
#include "ws/drift_ws_recorder.h"
#include "ws/ws_repository.h"
#include "ws/ws_service_impl.h"

#include <QUrl>

#include <stdexcept>

namespace faultwick {

namespace {

// Everything the start made, held for the life of the library.
struct Started {
    ErrorReportPlatform platform;
    TimeSource* timeSource = nullptr;
    std::shared_ptr<ErrorReportOptions> options;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<ReportRepository> repository;
    std::shared_ptr<HttpReportSender> sender;
    std::shared_ptr<DriftReportTransport> transport;
    std::shared_ptr<HttpServiceImpl> httpService;
    std::shared_ptr<HttpRecorder> httpRecorder;
    std::shared_ptr<WsServiceImpl> wsService;
    std::shared_ptr<DriftWsRecorder> wsRecorder;
    std::shared_ptr<ErrorReportClientImpl> client;
    std::shared_ptr<Hub> hub;
    QList<std::shared_ptr<Integration>> integrations;
    std::shared_ptr<TaskResult<void>> lastRetentionRun;
    std::shared_ptr<TaskResult<void>> startupDrain;
    // Contexts of the lifecycle and connectivity connections: deleting them disconnects.
    std::unique_ptr<QObject> pruneObserver;
    std::unique_ptr<RemoteDrainScheduler> drainScheduler;
    std::unique_ptr<QObject> drainTriggers;
};

struct StartupState {
    bool starting = false;
    Started started;
};

StartupState& startupState() {
    static StartupState instance;
    return instance;
}

const FaultwickLogger& startupLogger() {
    static const FaultwickLogger instance(QStringLiteral("facade"));
    return instance;
}

// From inside a catch block.
void logCaught(const QString& event) {
    const QString reason = CaughtError::currentText();
    startupLogger().warning(event + QStringLiteral(" reason=") + reason, reason,
                            StackTrace::current().text());
}

std::shared_ptr<HttpReportSender> buildRemoteSender(const ErrorReportOptions& options,
                                                    TimeSource& timeSource) {
    if (!options.remoteServerUrl || !options.remoteProjectKey) {
        return nullptr;
    }
    return std::make_shared<HttpReportSender>(QUrl(*options.remoteServerUrl),
                                              *options.remoteProjectKey, options.remoteTimeout,
                                              timeSource);
}

// Each integration after the previous one has finished; the ones that registered, in order.
QCoro::Task<QList<std::shared_ptr<Integration>>>
registerIntegrations(QList<std::shared_ptr<Integration>> integrations, std::shared_ptr<Hub> hub,
                     std::shared_ptr<ErrorReportOptions> options) {
    QList<std::shared_ptr<Integration>> registered;
    for (const std::shared_ptr<Integration>& integration : integrations) {
        try {
            co_await integration->registerWith(hub, options);
            registered.append(integration);
        } catch (...) {
            logCaught(QStringLiteral("report.integration.register.fail name=") +
                      integration->name());
        }
    }
    co_return registered;
}

void startRetentionPrune() {
    startupState().started.lastRetentionRun =
        std::make_shared<TaskResult<void>>(ErrorReportStartup::runRetentionPrune());
}

void installPruneObserver() {
    Started& started = startupState().started;
    if (started.pruneObserver) {
        return;
    }
    try {
        started.platform.lifecycle->ensureBinding();
        auto observer = std::make_unique<QObject>();
        QObject::connect(started.platform.lifecycle.get(), &AppLifecycle::stateChanged,
                         observer.get(), [](AppLifecycleState lifecycleState) {
                             if (lifecycleState == AppLifecycleState::Resumed) {
                                 startRetentionPrune();
                             }
                         });
        started.pruneObserver = std::move(observer);
    } catch (...) {
        logCaught(QStringLiteral("report.prune.observer.install.fail"));
    }
}

QCoro::Task<void> runRemoteDrain(std::shared_ptr<DriftReportTransport> transport) {
    if (!transport) {
        co_return;
    }
    try {
        co_await transport->drainPending();
    } catch (...) {
        logCaught(QStringLiteral("report.drain.fail"));
    }
}

void installRemoteDrainScheduler(const ErrorReportOptions& options) {
    Started& started = startupState().started;
    if (started.drainScheduler || !options.remoteServerUrl || !options.enabled ||
        !started.transport) {
        return;
    }
    try {
        started.platform.lifecycle->ensureBinding();
        if (!started.platform.connectivity) {
            started.platform.connectivity = std::make_shared<QtConnectivityEvents>();
        }
        const std::shared_ptr<DriftReportTransport> transport = started.transport;
        auto scheduler = std::make_unique<RemoteDrainScheduler>(
            [transport]() { return transport->drainPending(); });
        auto triggers = std::make_unique<QObject>();
        RemoteDrainScheduler* target = scheduler.get();
        QObject::connect(started.platform.lifecycle.get(), &AppLifecycle::stateChanged,
                         triggers.get(), [target](AppLifecycleState lifecycleState) {
                             if (lifecycleState == AppLifecycleState::Resumed) {
                                 target->onResumed();
                             }
                         });
        QObject::connect(started.platform.connectivity.get(), &ConnectivityEvents::onlineChanged,
                         triggers.get(),
                         [target](bool online) { target->onConnectivityChanged(online); });
        started.drainScheduler = std::move(scheduler);
        started.drainTriggers = std::move(triggers);
    } catch (...) {
        logCaught(QStringLiteral("report.retry.scheduler.install.fail"));
    }
}

QCoro::Task<void> pruneEvents(std::shared_ptr<ReportRepository> repository,
                              std::chrono::milliseconds maxAge, int maxEvents) {
    try {
        co_await repository->pruneByCountAndAge(maxAge, maxEvents);
    } catch (...) {
        logCaught(QStringLiteral("report.prune.events.fail"));
    }
}

// The recorders contain their own failures; this only keeps anything unexpected from
// stopping the other prunes.
template <class Recorder>
QCoro::Task<void> pruneRecorder(std::shared_ptr<Recorder> recorder,
                                std::chrono::milliseconds maxAge, int maxCount) {
    try {
        co_await recorder->pruneByCountAndAge(maxAge, maxCount);
    } catch (...) {
        logCaught(QStringLiteral("report.prune.fail"));
    }
}

std::chrono::milliseconds days(int count) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::days(count));
}

} // namespace

QString ErrorReportStartup::secondInitMessage() {
    return QStringLiteral(
        "ErrorReport.init called twice without close() — call ErrorReport.close() first.");
}

QCoro::Task<void> ErrorReportStartup::init(Configure configure, ErrorReportPlatform platform) {
    StartupState& startup = startupState();
    if (ErrorReport::isStarted() || startup.starting) {
        throw std::logic_error(secondInitMessage().toStdString());
    }
    // Leftovers of a library that was closed through the facade alone.
    close();
    startup.starting = true;
    try {
        auto options = std::make_shared<ErrorReportOptions>();
        options->validate();
        if (configure) {
            configure(*options);
        }
        options->validate();

        if (!platform.timeSource) {
            platform.timeSource = &RealTimeSource::instance();
        }
        if (!platform.lifecycle) {
            platform.lifecycle = std::make_shared<QtAppLifecycle>();
        }
        TimeSource& timeSource = *platform.timeSource;

        const std::optional<QString> version =
            co_await resolveCurrentAppVersion(*options, platform.messenger.data(), timeSource);

        Started started;
        started.platform = platform;
        started.timeSource = &timeSource;
        started.options = options;
        started.database = std::make_shared<AppDatabase>(version, platform.folders);
        started.repository = std::make_shared<ReportRepository>(
            std::make_shared<ReportServiceImpl>(started.database, timeSource));
        started.sender = buildRemoteSender(*options, timeSource);
        started.transport =
            std::make_shared<DriftReportTransport>(started.repository, started.sender);
        started.httpService = std::make_shared<HttpServiceImpl>(started.database, timeSource);
        auto storing = std::make_shared<DriftHttpRecorder>(
            std::make_shared<HttpRepository>(started.httpService), options, timeSource);
        started.httpRecorder =
            options->effectiveCaptureHttpErrors()
                ? std::static_pointer_cast<HttpRecorder>(
                      std::make_shared<EventCapturingHttpRecorder>(storing, &captureHttpError))
                : std::static_pointer_cast<HttpRecorder>(storing);
        started.wsService = std::make_shared<WsServiceImpl>(started.database, timeSource);
        started.wsRecorder = std::make_shared<DriftWsRecorder>(
            options, std::make_shared<WsRepository>(started.wsService));
        started.client = std::make_shared<ErrorReportClientImpl>(options, started.transport);
        started.hub = std::make_shared<Hub>(started.client, options, timeSource);
        started.hub->setRecentCaptures(std::make_shared<RecentCaptureCache>(options, timeSource));

        startup.started = std::move(started);
        // From here on the library counts as started.
        ErrorReport::attach(startup.started.hub, startup.started.httpRecorder);
        startup.starting = false;
    } catch (...) {
        startup.starting = false;
        throw;
    }

    const std::shared_ptr<Hub> hub = startup.started.hub;
    const std::shared_ptr<ErrorReportOptions> options = startup.started.options;
    // Named first: GCC 12 mishandles an owning temporary inside a co_await expression.
    QCoro::Task<QList<std::shared_ptr<Integration>>> registering = registerIntegrations(
        defaultIntegrations(startup.started.platform, *startup.started.timeSource), hub, options);
    QList<std::shared_ptr<Integration>> registered = co_await registering;
    // A close() during the registrations ends the start here.
    if (ErrorReport::hub() != hub) {
        co_return;
    }
    startup.started.integrations = std::move(registered);
    installPruneObserver();
    startRetentionPrune();
    startup.started.startupDrain =
        std::make_shared<TaskResult<void>>(runRemoteDrain(startup.started.transport));
    installRemoteDrainScheduler(*options);
}

QCoro::Task<std::optional<QString>>
ErrorReportStartup::resolveCurrentAppVersion(const ErrorReportOptions& options,
                                             BinaryMessenger* messenger, TimeSource& timeSource) {
    if (options.release && !options.release->isEmpty()) {
        co_return *options.release;
    }
    try {
        const NativeInfoChannel channel(messenger);
        // Named first: GCC 12 mishandles an owning temporary inside a co_await expression.
        QCoro::Task<QVariantMap> timed =
            withTimeout(channel.getAppInfo(), timeSource, appInfoTimeout);
        const QVariantMap info = co_await timed;
        const QString version = info.value(QStringLiteral("version")).toString();
        const QString build = info.value(QStringLiteral("buildNumber")).toString();
        if (version.isEmpty()) {
            co_return std::nullopt;
        }
        co_return version + QLatin1Char('+') + build;
    } catch (...) {
        logCaught(QStringLiteral("report.db.app_version.resolve_fail"));
    }
    co_return std::nullopt;
}

QCoro::Task<void> ErrorReportStartup::runRetentionPrune() {
    const Started& started = startupState().started;
    if (!ErrorReport::isStarted() || !started.options) {
        co_return;
    }
    const ErrorReportOptions& options = *started.options;
    // Each prune starts at once and runs on its own; then all are joined.
    std::optional<QCoro::Task<void>> events;
    if (options.enabled && options.eventRetention) {
        events.emplace(
            pruneEvents(started.repository, days(options.eventRetentionDays), options.maxEvents));
    }
    QCoro::Task<void> http =
        pruneRecorder(started.httpRecorder, days(options.httpRetentionDays), options.maxHttpCalls);
    QCoro::Task<void> ws =
        pruneRecorder(started.wsRecorder, days(options.wsRetentionDays), options.maxWsConnections);
    if (events) {
        co_await *events;
    }
    co_await http;
    co_await ws;
}

void ErrorReportStartup::close() {
    ErrorReport::close();
    startupState().started = Started();
}

QStringList ErrorReportStartup::registeredIntegrationNames() {
    QStringList names;
    for (const std::shared_ptr<Integration>& integration : startupState().started.integrations) {
        names.append(integration->name());
    }
    return names;
}

bool ErrorReportStartup::hasPruneObserver() {
    return startupState().started.pruneObserver != nullptr;
}

bool ErrorReportStartup::hasDrainScheduler() {
    return startupState().started.drainScheduler != nullptr;
}

bool ErrorReportStartup::isSchedulerDraining() {
    const auto& scheduler = startupState().started.drainScheduler;
    return scheduler && scheduler->isDraining();
}

bool ErrorReportStartup::hasRemoteSender() {
    return startupState().started.sender != nullptr;
}

bool ErrorReportStartup::lastRetentionRunFinished() {
    const auto& run = startupState().started.lastRetentionRun;
    return run && run->isDone();
}

bool ErrorReportStartup::startupDrainFinished() {
    const auto& drain = startupState().started.startupDrain;
    return drain && drain->isDone();
}

} // namespace faultwick
