/*
 * Wires the socket service into the provider graph: authorisation first, then the service on top
 * of it, then the first connect attempt and the trigger that reconnects when the backend is
 * reachable again. App state reaches the service through a shared flag and onUserPresent(). A
 * failed first connect ends here as a log line and a false result, since the service schedules its
 * own retries.
 */
#include "core/socket/reverb_providers.h"

#include "core/lifecycle/app_resumed_provider.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/connectivity_providers.h"
#include "core/network/ping_client.h"
#include "core/socket/reverb_auth_service.h"
#include "core/socket/reverb_service.h"
#include "shared/env.h"

#include "framework/async/coro.h"

#include <optional>

const Provider<std::shared_ptr<ReverbAuthService>> reverbAuthServiceProvider(
    [](Ref& ref) {
        const QString baseUrl = Env::defaultUrl();
        BaseAPIService::Config config = BaseAPIService::defaultConfig();
        config.timeSource = &ref.timeSource();
        return std::make_shared<ReverbAuthService>(baseUrl, std::move(config));
    },
    {.name = "reverbAuthService"});

const Provider<std::shared_ptr<ReverbService>> reverbServiceProvider(
    [](Ref& ref) {
        std::shared_ptr<ReverbAuthService> auth = ref.watch(reverbAuthServiceProvider);
        // The service may outlive this provider while it disposes; it reads this copy.
        auto foreground = std::make_shared<bool>(ref.read(appResumedProvider).state());
        std::shared_ptr<ReverbService> service = ReverbService::create(
            std::move(auth), [foreground] { return *foreground; }, ref.timeSource());
        // The flag changes before onUserPresent() runs, so whatever the replay triggers already
        // sees the app in the foreground.
        ref.listen(appResumedProvider, [foreground, service](const bool& resumed) {
            *foreground = resumed;
            if (resumed) {
                service->onUserPresent();
            }
        });
        // dispose() is a coroutine that holds its own shared pointer, so it can finish closing the
        // socket after this provider has let go.
        ref.onDispose([service] {
            devLog(QStringLiteral("[ReverbProvider] Disposing ReverbService"));
            service->dispose();
        });
        return service;
    },
    {.name = "reverbService"});

QCoro::Task<bool> ReverbConnectionNotifier::build(Ref& ref) {
    const std::shared_ptr<ReverbService> service = ref.watch(reverbServiceProvider);
    // Watched rather than read, so a change of the hold runs build() again; a hold that is not
    // lifted ends with the delay, and the connect goes ahead.
    if (ref.watch(reverbFirstConnectHeldProvider).state()) {
        // Lifting the hold builds this anew, which ends this wait (its result is dropped).
        QCoro::Task<void> holding =
            delay(ref.timeSource(), reverbFirstConnectHoldMs, ref.lifetime());
        co_await holding;
    }
    std::optional<QString> failure;
    try {
        QCoro::Task<void> connecting = service->connect();
        co_await connecting;
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    if (failure) {
        devLog(QStringLiteral("[ReverbProvider] Connection failed: ") + *failure);
        co_return false;
    }
    devLog(QStringLiteral("[ReverbProvider] Connected to Reverb"));
    co_return true;
}

const AsyncNotifierProvider<ReverbConnectionNotifier>
    reverbConnectionProvider({.name = "reverbConnection"});

const NotifierProvider<ValueNotifier<bool>>
    reverbFirstConnectHeldProvider({.name = "reverbFirstConnectHeld"});

const Provider<std::monostate> reverbReconnectProvider(
    [](Ref& ref) {
        const std::shared_ptr<ReverbService> service = ref.watch(reverbServiceProvider);
        // A dropped connection is the first sign that the server is gone: ask at once
        // rather than at the next scheduled probe, so the offline state shows promptly.
        std::weak_ptr<PingClient> ping = ref.read(pingClientProvider);
        // Only a weak pointer is captured, so the service does not keep the ping client alive;
        // once that is gone the callback does nothing.
        service->setOnConnectionLost([ping] {
            if (const std::shared_ptr<PingClient> client = ping.lock()) {
                client->probeNow();
            }
        });
        ref.onDispose([service] { service->setOnConnectionLost(nullptr); });
        ref.listen(checkHasInternetProvider, [service](const std::optional<bool>& reachable) {
            // An unknown state (no value) and false both stop here; only a definite true while the
            // socket is down goes on.
            if (reachable != std::optional<bool>(true) || service->isConnected()) {
                return;
            }
            devLog(QStringLiteral("[ReverbReconnect] Internet restored — reconnecting..."));
            service->ensureConnected();
        });
        return std::monostate{};
    },
    {.name = "reverbReconnect"});
