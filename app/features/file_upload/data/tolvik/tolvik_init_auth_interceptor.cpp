/*
 * Adds credentials to requests that do not bring their own. onRequest waits for the token, then
 * for the device id, and writes the headers straight into the caller's options. It returns nullopt
 * on both paths, so it never supplies an outcome itself.
 */
#include "features/file_upload/data/tolvik/tolvik_init_auth_interceptor.h"

TolvikInitAuthInterceptor::TolvikInitAuthInterceptor(
    QString apiKey, std::function<QCoro::Task<QString>()> bearerToken,
    std::function<QCoro::Task<QString>()> deviceId)
    : apiKey_(std::move(apiKey)), bearerToken_(std::move(bearerToken)),
      deviceId_(std::move(deviceId)) {
}

QCoro::Task<std::optional<HttpOutcome>>
TolvikInitAuthInterceptor::onRequest(HttpRequestOptions& options) {
    // Tested before the lookups, so such a request waits for neither of them.
    if (options.hasHeader("Authorization")) {
        co_return std::nullopt;
    }
    auto readToken = bearerToken_();
    const QString token = co_await std::move(readToken);
    // Signed out, the header is left off rather than sent as a bare "Bearer ".
    if (!token.isEmpty()) {
        options.setHeader("Authorization", "Bearer " + token.toUtf8());
    }
    options.setHeader("X-API-KEY", apiKey_.toUtf8());
    auto readDeviceId = deviceId_();
    const QString deviceId = co_await std::move(readDeviceId);
    options.setHeader("X-DEVICE-ID", deviceId.toUtf8());
    co_return std::nullopt;
}
