/*
 * Runs the forced-logout cleaners and then hands a scope reset to a deferral function. The order
 * matters: the wipe is awaited before the reset is queued, so the reset never overtakes a cleaner
 * that is still running.
 */
#include "features/auth/domain/forced_logout_use_case.h"

#include "core/cleaners/cleaner_providers.h"
#include "core/logging/dev_log.h"
#include "core/session/session_scope_controller.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
const QString kForcedLogoutLog = QStringLiteral("ForcedLogoutUseCase");
} // namespace

ForcedLogoutUseCase::ForcedLogoutUseCase(LocalDataCleanerList cleaners,
                                         std::shared_ptr<SessionScopeController> scopeController,
                                         Defer defer)
    : cleaners_(std::move(cleaners)), scopeController_(std::move(scopeController)),
      defer_(std::move(defer)) {
    // An empty function means the caller gave none. The zero-delay timer calls back from the event
    // loop, once the current call stack has unwound, and the application object as context drops
    // the callback if that object is gone.
    if (!defer_) {
        defer_ = [](std::function<void()> run) {
            QTimer::singleShot(0, QCoreApplication::instance(), std::move(run));
        };
    }
}

QCoro::Task<void> ForcedLogoutUseCase::call() {
    devLog(QStringLiteral("begin"), kForcedLogoutLog);
    // Copies: the container that owns this use case is replaced by the reset below.
    const LocalDataCleanerList cleaners = cleaners_;
    // The deferred callback captures this pointer by value, so the controller lives until the
    // reset has run.
    const std::shared_ptr<SessionScopeController> controller = scopeController_;
    const Defer defer = defer_;
    QCoro::Task<void> cleaning = runCleanersInOrder(cleaners, kForcedLogoutLog);
    co_await cleaning;
    // After the frame, so the running call finishes on the old container.
    defer([controller] {
        if (controller) {
            controller->reset();
        }
    });
    devLog(QStringLiteral("done — scope reset scheduled"), kForcedLogoutLog);
}

const Provider<std::shared_ptr<ForcedLogoutUseCase>> forcedLogoutUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<ForcedLogoutUseCase>(ref.watch(forcedLogoutCleanersProvider),
                                                     ref.watch(sessionScopeControllerProvider));
    },
    {.name = "forcedLogoutUseCase"});
