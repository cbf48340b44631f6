#pragma once

#include "base_repositories/api/http_interceptor.h"

#include <memory>

struct SessionLinks;

// Asks the connectivity monitor for an immediate probe when a request fails like a lost
// connection or a refused certificate. Never changes the error; its own failures are
// ignored.
class ConnectivityProbeInterceptor final : public HttpInterceptor {
public:
    explicit ConnectivityProbeInterceptor(std::shared_ptr<SessionLinks> links);

    QCoro::Task<std::optional<HttpResponse>> onError(HttpRequestError& error) override;

private:
    std::shared_ptr<SessionLinks> links_;
};
