/*
 * Starts push registration at launch and again for a session, without making the caller wait. Both
 * entry points hand a PushyService to the same background coroutine, which turns exceptions into a
 * log line, so callers learn neither the result nor a failure.
 */
#include "core/push/push_boot.h"

#include "core/logging/dev_log.h"
#include "core/push/pushy_service.h"

#include "framework/state/provider_container.h"

#include <exception>

namespace {

// Not awaited by start-up; a failure only leaves a log line.
QCoro::Task<void> registerInBackground(std::shared_ptr<PushyService> service) {
    QString failure;
    try {
        QCoro::Task<std::optional<QString>> registration = service->register_();
        co_await registration;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (!failure.isEmpty()) {
        devLog(QStringLiteral("push registration failed: ") + failure,
               QStringLiteral("PushyService"));
    }
}

} // namespace

void startPushAtLaunch() {
    const std::shared_ptr<PushyService> service = pushyServiceSingleton();
    service->init();
    // The coroutine takes the service pointer by value and so keeps the service alive after this
    // function has returned.
    registerInBackground(service);
}

void registerPushForSession(ProviderContainer& container) {
    registerInBackground(container.read(pushyServiceProvider));
}
