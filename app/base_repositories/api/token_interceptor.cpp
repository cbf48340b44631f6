/*
 * Puts the API and session headers on requests for the API's origin, and opens the login screen
 * when a 401 concerns the current session. onRequest() returns nothing to let a request go on and
 * an outcome to fail it. onResponse() compares the token the request carried with the stored one,
 * so the header written by the first must keep the form that sentBearerToken() takes apart.
 */
#include "base_repositories/api/token_interceptor.h"

#include "core/logging/dev_log.h"
#include "core/network/login_redirector.h"
#include "core/network/session_links.h"
#include "core/network/token_store.h"

namespace {

const QString logName = QStringLiteral("TokenInterceptor");
constexpr QByteArrayView kBearerPrefix = "Bearer ";

// Unknown with a cause of type Other is no connection fault to isConnectionFault(), so the default
// retry evaluator does not send such a request again.
HttpRequestError headerFailure(const HttpRequestOptions& options, const QString& what) {
    return {HttpErrorKind::Unknown,
            options,
            QStringLiteral("Cannot read the ") + what,
            {HttpUnderlyingError::Type::Other, what, std::nullopt}};
}

} // namespace

QString sentBearerToken(const HttpRequestOptions& request) {
    const QByteArray header = request.header("Authorization");
    // "Bearer abc" gives "abc"; the prefix is matched with its case, and any other scheme gives an
    // empty string.
    return header.startsWith(kBearerPrefix) ? QString::fromUtf8(header.mid(kBearerPrefix.size()))
                                            : QString();
}

TokenInterceptor::TokenInterceptor(const QUrl& apiBase, QString apiKey, QString versionName,
                                   std::shared_ptr<SessionLinks> links)
    : apiBase_(apiBase), apiKey_(std::move(apiKey)), versionName_(std::move(versionName)),
      links_(std::move(links)) {
}

QCoro::Task<std::optional<HttpOutcome>> TokenInterceptor::onRequest(HttpRequestOptions& options) {
    const QUrl url = options.url();
    // Comes before any header is set, or the API key, the token and the device id would go to
    // foreign hosts.
    if (!isSameOrigin(url, apiBase_)) {
        devLog(QStringLiteral("skip auth headers for non-API host: ") + url.host(), logName);
        co_return std::nullopt;
    }
    options.setHeader("X-API-KEY", apiKey_.toUtf8());
    options.setHeader("X-VERSION", versionName_.toUtf8());

    // A request sent without the token would come back 401 and end the session, so a
    // token store that fails fails the request instead.
    std::optional<QString> token;
    try {
        token = co_await links_->tokenStore->readToken();
    } catch (...) {
    }
    // Unset means the read failed. An empty token was read well and means there is no session, so
    // the request goes out without Authorization.
    if (!token) {
        co_return HttpOutcome(headerFailure(options, QStringLiteral("session token")));
    }
    if (!token->isEmpty()) {
        options.setHeader("Authorization", kBearerPrefix.toByteArray() + token->toUtf8());
    }

    std::optional<QString> deviceId;
    try {
        deviceId = co_await links_->deviceId();
    } catch (...) {
    }
    // The same distinction as for the token: unset fails the request, empty only leaves the header
    // out.
    if (!deviceId) {
        co_return HttpOutcome(headerFailure(options, QStringLiteral("device id")));
    }
    if (!deviceId->isEmpty()) {
        options.setHeader("X-DEVICE-ID", deviceId->toUtf8());
    }
    co_return std::nullopt;
}

QCoro::Task<void> TokenInterceptor::onResponse(const HttpResponse& response) {
    if (response.statusCode != 401 || !isSameOrigin(response.request.url(), apiBase_)) {
        co_return;
    }
    QString token;
    try {
        token = co_await links_->tokenStore->readToken();
    } catch (...) {
        // Without the stored token there is nothing to compare with, so the user is not sent to
        // login.
        co_return;
    }
    if (token.isEmpty()) {
        devLog(QStringLiteral("Unauthorized response with no local token — already logged out, "
                              "skipping redirect (RootScreen handles login display reactively)."),
               logName);
        co_return;
    }
    // A request that went out before this session's token was there says nothing about it.
    if (sentBearerToken(response.request) != token) {
        // For example, a request sent with token A is answered 401 after a new login has stored
        // token B: B was never refused.
        devLog(QStringLiteral("Unauthorized response to a request sent without the current "
                              "token — the session stays."),
               logName);
        co_return;
    }
    // Without a navigator there is nothing to push the screen on, so only a log line is written.
    if (links_->loginRedirector->hasNavigator()) {
        devLog(QStringLiteral("Unauthorized access detected. Redirecting to login."), logName);
        links_->loginRedirector->pushLoginScreen();
    } else {
        devLog(QStringLiteral("Unauthorized response before navigator mounted — skipping redirect "
                              "(RootScreen handles login display reactively)."),
               logName);
    }
}
