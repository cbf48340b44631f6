/*
 * Keeps one process-wide set of links and completes whatever is installed with defaults.
 * standIns() builds a full default set, installed() creates the shared object from such a set on
 * first use, and install() fills the gaps in the given set before moving it into that same object.
 * Because the object stays and only its content changes, a pointer obtained earlier shows the new
 * links.
 */
#include "core/network/session_links.h"

#include "core/device/device_bootstrap.h"
#include "core/device/device_repository.h"
#include "core/logging/dev_log.h"
#include "core/network/logging_login_redirector.h"
#include "core/secure_store/secure_token_store.h"

namespace {

const QString kSessionLinksLog = QStringLiteral("SessionLinks");

// The process-wide device repository once start-up has initialised it; before that no id.
QCoro::Task<QString> bootstrapDeviceId() {
    // Only the lookup is guarded: a std::logic_error from instance() gives an empty id, while an
    // exception from getDeviceId() still reaches the awaiting caller.
    std::shared_ptr<DeviceRepository> repository;
    try {
        repository = DeviceBootstrap::instance();
    } catch (const std::logic_error&) {
        co_return QString();
    }
    co_return co_await repository->getDeviceId();
}

QCoro::Task<void> logForcedLogout(ProviderContainer&) {
    devLog(QStringLiteral("stand-in: forced logout not wired — no session data cleared"),
           kSessionLinksLog);
    co_return;
}

QCoro::Task<void> logClearPreferences() {
    devLog(QStringLiteral("stand-in: session preferences cleaner not wired — nothing cleared"),
           kSessionLinksLog);
    co_return;
}

} // namespace

SessionLinks SessionLinks::standIns() {
    SessionLinks links;
    links.tokenStore = std::make_shared<SecureTokenStore>();
    links.deviceId = bootstrapDeviceId;
    // A callable that returns null, not an empty std::function, so the link can be invoked without
    // checking it first.
    links.sessionContainer = [] { return static_cast<ProviderContainer*>(nullptr); };
    links.loginRedirector = std::make_shared<LoggingLoginRedirector>();
    links.forcedLogout = logForcedLogout;
    links.clearSessionPreferences = logClearPreferences;
    return links;
}

std::shared_ptr<SessionLinks> SessionLinks::installed() {
    static const std::shared_ptr<SessionLinks> links = std::make_shared<SessionLinks>(standIns());
    return links;
}

void SessionLinks::install(SessionLinks links) {
    // Gaps are filled from fresh defaults, not from the links installed before: a second call that
    // sets only tokenStore puts the other five links back to their defaults.
    const SessionLinks defaults = standIns();
    if (!links.tokenStore) {
        links.tokenStore = defaults.tokenStore;
    }
    if (!links.deviceId) {
        links.deviceId = defaults.deviceId;
    }
    if (!links.sessionContainer) {
        links.sessionContainer = defaults.sessionContainer;
    }
    if (!links.loginRedirector) {
        links.loginRedirector = defaults.loginRedirector;
    }
    if (!links.forcedLogout) {
        links.forcedLogout = defaults.forcedLogout;
    }
    if (!links.clearSessionPreferences) {
        links.clearSessionPreferences = defaults.clearSessionPreferences;
    }
    *installed() = std::move(links);
}
