/*
 * Reacts to requests that failed for connection or certificate reasons by asking the session's
 * ping client to probe at once. The session container is looked up at each failure, and without
 * one nothing happens.
 */
#include "base_repositories/api/connectivity_probe_interceptor.h"

#include "base_repositories/api/transient_fault.h"
#include "core/network/connectivity_providers.h"
#include "core/network/ping_client.h"
#include "core/network/session_links.h"
#include "framework/state/provider_container.h"

ConnectivityProbeInterceptor::ConnectivityProbeInterceptor(std::shared_ptr<SessionLinks> links)
    : links_(std::move(links)) {
}

QCoro::Task<std::optional<HttpResponse>>
ConnectivityProbeInterceptor::onError(HttpRequestError& error) {
    if (isConnectionFault(error) || isTlsCertificateFailure(error)) {
        try {
            ProviderContainer* container =
                links_->sessionContainer ? links_->sessionContainer() : nullptr;
            if (container) {
                container->read(pingClientProvider)->probeNow();
            }
        } catch (...) {
        }
    }
    // An empty result passes the error on, so the retry policy still gets its turn.
    co_return std::nullopt;
}
