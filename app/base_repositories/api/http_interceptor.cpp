#include "base_repositories/api/http_interceptor.h"

HttpInterceptor::~HttpInterceptor() = default;

QCoro::Task<std::optional<HttpOutcome>> HttpInterceptor::onRequest(HttpRequestOptions&) {
    co_return std::nullopt;
}

QCoro::Task<void> HttpInterceptor::onResponse(const HttpResponse&) {
    co_return;
}

QCoro::Task<std::optional<HttpResponse>> HttpInterceptor::onError(HttpRequestError&) {
    co_return std::nullopt;
}
