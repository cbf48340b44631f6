#pragma once

#include "base_repositories/api/http_interceptor.h"

#include <QString>
#include <QUrl>

#include <memory>

struct HttpRequestOptions;
struct SessionLinks;

// The bearer token a request carries in its Authorization header; empty when none.
QString sentBearerToken(const HttpRequestOptions& request);

// Adds X-API-KEY, X-VERSION, Authorization (when a token is stored) and X-DEVICE-ID to
// requests for the API's origin (scheme, host and port of the base address) and to no
// other address. Reads the token and the device id before every such request; when
// either cannot be read the request fails instead of going out without it.
class TokenInterceptor final : public HttpInterceptor {
public:
    TokenInterceptor(const QUrl& apiBase, QString apiKey, QString versionName,
                     std::shared_ptr<SessionLinks> links);

    QCoro::Task<std::optional<HttpOutcome>> onRequest(HttpRequestOptions& options) override;
    // Only for a 401 the request accepted; with the usual status check 401 is an error
    // and the exception handler deals with it.
    QCoro::Task<void> onResponse(const HttpResponse& response) override;

private:
    QUrl apiBase_;
    QString apiKey_;
    QString versionName_;
    std::shared_ptr<SessionLinks> links_;
};
