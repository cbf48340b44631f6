#pragma once

#include "base_repositories/api/http_request_error.h"

#include <QCoroTask>

#include <optional>
#include <variant>

// How a request hook ends a call early: with a response, or with an error.
using HttpOutcome = std::variant<HttpResponse, HttpRequestError>;

// One step of the HTTP client's chain. The client calls the interceptors in the order
// they were added for every request, response and error. Each hook passes on by default.
class HttpInterceptor {
public:
    virtual ~HttpInterceptor();

    // Nothing passes the (possibly changed) request on. A response completes the call
    // with it; an error fails the call at once, without any interceptor's error hook.
    virtual QCoro::Task<std::optional<HttpOutcome>> onRequest(HttpRequestOptions& options);
    // Sees every response the client accepted.
    virtual QCoro::Task<void> onResponse(const HttpResponse& response);
    // Nothing passes `error` (which the hook may replace) on to the next interceptor; a
    // response completes the call with it and skips the remaining error hooks.
    virtual QCoro::Task<std::optional<HttpResponse>> onError(HttpRequestError& error);
};
