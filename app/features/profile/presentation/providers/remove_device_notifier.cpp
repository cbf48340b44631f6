/*
 * Signs out one device and records the outcome as loading, error and success flags. The request
 * may outlast the sheet that started it, so the repository, a keep-alive link and a lifetime guard
 * are all taken before the wait.
 */
#include "features/profile/presentation/providers/remove_device_notifier.h"

#include "core/logging/dev_log.h"
#include "features/profile/domain/repositories/profile_repository.h"
#include "features/profile/presentation/providers/profile_providers.h"

#include "framework/state/keep_alive_link.h"
#include "framework/state/ref.h"

// The outer optional of newError tells whether to change the error, the inner one is the new
// value. With error "x" stored, std::nullopt keeps "x", while passing an optional holding "y"
// stores "y".
RemoveDeviceState RemoveDeviceState::copyWith(bool loading,
                                              std::optional<std::optional<QString>> newError,
                                              std::optional<bool> success) const {
    RemoveDeviceState next = *this;
    next.isLoading = loading;
    if (newError) {
        next.error = *newError;
    }
    if (success) {
        next.isSuccess = *success;
    }
    return next;
}

RemoveDeviceState RemoveDeviceNotifier::build(Ref& ref) {
    repository_ = ref.read(profileRepositoryProvider);
    return {};
}

QCoro::Task<void> RemoveDeviceNotifier::removeDevice(QString deviceId) {
    devLogAs<RemoveDeviceNotifier>(QStringLiteral("RemoveDeviceNotifier: removing device ") +
                                   deviceId);
    setState(state().copyWith(true, std::nullopt, false));
    const std::shared_ptr<ProfileRepository> repository = repository_;
    // The sheet may close meanwhile: the request still ends here and the profile is still read
    // again; only a session reset stops it.
    KeepAliveLink kept = ref().keepAlive();
    // The link prevents disposal for lack of watchers, not every teardown, so the guard is still
    // tested before ref() and state() are used.
    const LifetimeToken alive = guard();
    QCoro::Task<Result<void>> removing = repository->removeDevice(deviceId);
    const Result<void> result = co_await removing;
    if (!alive) {
        co_return;
    }
    if (const std::optional<QString> error = result.error()) {
        devLogAs<RemoveDeviceNotifier>(QStringLiteral("RemoveDeviceNotifier: error=") + *error);
        setState(state().copyWith(false, error));
        co_return;
    }
    devLogAs<RemoveDeviceNotifier>(QStringLiteral("RemoveDeviceNotifier: success"));
    ref().invalidate(fetchProfileProvider);
    setState(state().copyWith(false, std::nullopt, true));
}
