#pragma once

#include "core/network/login_redirector.h"

// Stand-in until the navigator and the login screen exist: reports no navigator, so the
// redirect paths only log.
class LoggingLoginRedirector final : public LoginRedirector {
public:
    bool hasNavigator() const override { return false; }
    bool isOnLoginScreen() const override { return false; }
    void pushLoginScreen() override;
    void replaceWithLoginScreen() override;
    void showSessionExpiredToast() override;
};
