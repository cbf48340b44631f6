#pragma once

#include <QtGlobal>

#include <functional>

class AppSessionScope;
class ProviderContainer;
class QWidget;

// What the sign-in screens take from the shell above them; the app root installs it at
// start-up. Until then: no home screen to enter, and the frame's plain version label.
struct SignInShell {
    // The screen a sign-in on a route of its own enters (the shell's root screen).
    std::function<QWidget*(AppSessionScope*)> homeScreen;
    // Whether `widget` is that screen: inside it the sign-in screens own no route.
    std::function<bool(const QWidget*)> isHomeScreen;
    // The version control of the footer.
    std::function<QWidget*(ProviderContainer&)> versionControl;

    static void install(SignInShell shell);
    static const SignInShell& installed();
};
