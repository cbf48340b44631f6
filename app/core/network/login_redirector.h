#pragma once

// What the HTTP layer asks of the navigator when a session expires: the screens live
// elsewhere, so they are reached through this.
class LoginRedirector {
public:
    virtual ~LoginRedirector() = default;

    // A navigator is mounted and can show screens.
    virtual bool hasNavigator() const = 0;
    // The login screen is the current route.
    virtual bool isOnLoginScreen() const = 0;
    // Pushes the login screen on top of the current routes.
    virtual void pushLoginScreen() = 0;
    // Pushes the login screen and removes every route beneath it.
    virtual void replaceWithLoginScreen() = 0;
    // The one session-expired toast, shown after the next frame.
    virtual void showSessionExpiredToast() = 0;
};
