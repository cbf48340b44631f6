#pragma once

#include "features/auth/presentation/auth_form_screen.h"

// Signs in an existing user with a one-time code sent to an e-mail address or a phone.
class LoginScreen : public AuthFormScreen {
    Q_OBJECT
public:
    // `container` null: the session scope's current container, followed across resets.
    explicit LoginScreen(ProviderContainer* container = nullptr, QWidget* parent = nullptr)
        : AuthFormScreen(AuthMode::login, container, nullptr, parent) {}
    // Follows `scope`'s container across resets.
    explicit LoginScreen(AppSessionScope* scope, QWidget* parent = nullptr)
        : AuthFormScreen(AuthMode::login, nullptr, scope, parent) {}
};
