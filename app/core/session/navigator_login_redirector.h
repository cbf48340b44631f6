#pragma once

#include "core/network/login_redirector.h"

// Shows the sign-in screen on the root navigator when a session expires.
class NavigatorLoginRedirector final : public LoginRedirector {
public:
    bool hasNavigator() const override;
    bool isOnLoginScreen() const override;
    void pushLoginScreen() override;
    void replaceWithLoginScreen() override;
    void showSessionExpiredToast() override;
};
