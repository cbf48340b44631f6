#pragma once

#include "base_repositories/api/http_interceptor.h"

#include <QCoroTask>
#include <QString>

#include <functional>

// The one interceptor of the uploader's own HTTP client. A request that already carries
// Authorization (the upload, with its session token) passes unchanged; the init request
// gets the session's bearer token when signed in, X-API-KEY always and X-DEVICE-ID.
class TolvikInitAuthInterceptor final : public HttpInterceptor {
public:
    // Both are awaited per request. `deviceId` throws when the device repository is not
    // initialised, which fails the request.
    TolvikInitAuthInterceptor(QString apiKey, std::function<QCoro::Task<QString>()> bearerToken,
                              std::function<QCoro::Task<QString>()> deviceId);

    QCoro::Task<std::optional<HttpOutcome>> onRequest(HttpRequestOptions& options) override;

private:
    QString apiKey_;
    std::function<QCoro::Task<QString>()> bearerToken_;
    std::function<QCoro::Task<QString>()> deviceId_;
};
