#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

class LoginRedirector;
class ProviderContainer;
class TokenStore;

// How the HTTP layer reaches what other parts of the app own: the session's provider
// container, the stored token, the device id, the navigator and the forced logout.
// Start-up installs the real links; until then each default is a harmless stand-in.
struct SessionLinks {
    // The session's bearer token. Default: SecureTokenStore over the process-wide SecureStore.
    std::shared_ptr<TokenStore> tokenStore;
    // The device id for X-DEVICE-ID. Default: DeviceBootstrap's repository once it is
    // initialised, before that empty (the header is left out).
    std::function<QCoro::Task<QString>()> deviceId;
    // The current session's provider container, or null when the scope is not mounted.
    // Stand-in: null (the offline guard and the probe then let everything pass).
    std::function<ProviderContainer*()> sessionContainer;
    // Stand-in: LoggingLoginRedirector (no navigator).
    std::shared_ptr<LoginRedirector> loginRedirector;
    // Runs the session's forced logout (its cleaners, then the scope reset).
    // Stand-in: logs and clears nothing.
    std::function<QCoro::Task<void>(ProviderContainer&)> forcedLogout;
    // Clears the session preferences when no session scope is mounted.
    // Stand-in: logs and clears nothing.
    std::function<QCoro::Task<void>()> clearSessionPreferences;

    static SessionLinks standIns();
    // The process-wide links that BaseAPIService::shared() and AuthRedirectService::instance()
    // use; stand-ins until install() is called.
    static std::shared_ptr<SessionLinks> installed();
    // Replaces the process-wide links in place, so services created earlier follow. Links
    // left empty in `links` get their stand-in.
    static void install(SessionLinks links);
};
