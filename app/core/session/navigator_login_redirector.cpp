#include "core/session/navigator_login_redirector.h"

#include "core/session/app_keys.h"
#include "features/auth/presentation/login_screen.h"
#include "root_screen.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/navigation/route.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

bool showsLogin(Navigator* navigator) {
    Route* top = navigator->currentRoute();
    if (!top || !top->view()) {
        return false;
    }
    if (top->view()->findChild<LoginScreen*>() || qobject_cast<LoginScreen*>(top->view())) {
        return true;
    }
    auto* root = top->view()->findChild<RootScreen*>();
    return root && root->shown() == RootScreen::Shown::Login;
}

} // namespace

bool NavigatorLoginRedirector::hasNavigator() const {
    return navigatorKey.currentState() != nullptr;
}

bool NavigatorLoginRedirector::isOnLoginScreen() const {
    Navigator* navigator = navigatorKey.currentState();
    return navigator && showsLogin(navigator);
}

void NavigatorLoginRedirector::pushLoginScreen() {
    if (Navigator* navigator = navigatorKey.currentState()) {
        navigator->push(new PageRoute(new LoginScreen, QStringLiteral("/login")));
    }
}

void NavigatorLoginRedirector::replaceWithLoginScreen() {
    // The home route is RootScreen, which shows the sign-in screen once the
    // session is gone: closing everything above it is the replacement.
    if (Navigator* navigator = navigatorKey.currentState()) {
        navigator->popUntilFirst();
        if (!showsLogin(navigator)) {
            pushLoginScreen();
        }
    }
}

void NavigatorLoginRedirector::showSessionExpiredToast() {
    // After the login screen's first frame, so the toast lands on it.
    QTimer::singleShot(0, qApp, [] { AppToast::showSessionExpired(); });
}
