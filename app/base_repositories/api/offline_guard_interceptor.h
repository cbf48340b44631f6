#pragma once

#include "base_repositories/api/http_interceptor.h"

#include <memory>

struct SessionLinks;

// Refuses every request at once while the connectivity monitor says the backend is
// unreachable (state exactly false). The refusal goes straight back to the caller: it
// is not recorded, probed or retried. Unknown and true let requests pass, and so does
// any failure to read the state.
class OfflineGuardInterceptor final : public HttpInterceptor {
public:
    static constexpr char offlineMessage[] = "Device is offline";

    explicit OfflineGuardInterceptor(std::shared_ptr<SessionLinks> links);

    QCoro::Task<std::optional<HttpOutcome>> onRequest(HttpRequestOptions& options) override;

private:
    std::shared_ptr<SessionLinks> links_;
};
