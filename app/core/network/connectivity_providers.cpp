/*
 * Ties the reachability state to the client that probes the backend, and the client's monitoring
 * to the lifetime of a watched provider.
 */
#include "core/network/connectivity_providers.h"

#include "core/network/ping_client.h"
#include "shared/env.h"

const NotifierProvider<InternetStateNotifier>
    checkHasInternetProvider({.name = "checkHasInternet"});

const Provider<std::shared_ptr<PingClient>> pingClientProvider(
    [](Ref& ref) {
        InternetStateNotifier* state = &ref.read(checkHasInternetProvider);
        return std::make_shared<PingClient>(
            ref.timeSource(), kLivenessProbeUrl(),
            [state](bool reachable) { state->set(reachable); }, [state] { return state->state(); });
    },
    {.name = "pingClient"});

const Provider<std::monostate> internetMonitorProvider(
    [](Ref& ref) {
        std::shared_ptr<PingClient> client = ref.watch(pingClientProvider);
        client->startMonitor();
        // The captured shared_ptr keeps the client alive until stop() has run.
        ref.onDispose([client] { client->stop(); });
        return std::monostate{};
    },
    {.name = "internetMonitor", .autoDispose = true});

QString kLivenessProbeUrl() {
    QString base = Env::defaultUrl();
    // Drops every trailing slash so the join has exactly one: a base ending in "/api//" gives
    // "/api/health-check".
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return base + QStringLiteral("/health-check");
}
