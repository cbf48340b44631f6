/*
 * Answers a request with a ready-made connection error when the session's connectivity provider
 * reads false, and otherwise returns nothing so the request goes on.
 */
#include "base_repositories/api/offline_guard_interceptor.h"

#include "core/network/connectivity_providers.h"
#include "core/network/session_links.h"
#include "framework/state/provider_container.h"

namespace {

bool isKnownOffline(const SessionLinks& links) {
    try {
        // The link function may be empty and the container it returns may be null; both count as
        // not offline.
        ProviderContainer* container = links.sessionContainer ? links.sessionContainer() : nullptr;
        return container &&
               container->read(checkHasInternetProvider).state() == std::optional<bool>(false);
    } catch (...) {
        return false;
    }
}

} // namespace

OfflineGuardInterceptor::OfflineGuardInterceptor(std::shared_ptr<SessionLinks> links)
    : links_(std::move(links)) {
}

QCoro::Task<std::optional<HttpOutcome>>
OfflineGuardInterceptor::onRequest(HttpRequestOptions& options) {
    if (!isKnownOffline(*links_)) {
        co_return std::nullopt;
    }
    const QString message = QString::fromLatin1(offlineMessage);
    // No operating system wording goes along, hence the nullopt in the underlying error.
    co_return HttpOutcome(
        std::in_place_type<HttpRequestError>, HttpErrorKind::ConnectionError, options, message,
        HttpUnderlyingError{HttpUnderlyingError::Type::Socket, message, std::nullopt});
}
