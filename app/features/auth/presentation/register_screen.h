#pragma once

#include "features/auth/presentation/auth_form_screen.h"

// Registers a new user with a one-time code sent to an e-mail address.
class RegisterScreen : public AuthFormScreen {
    Q_OBJECT
public:
    // `container` null: the session scope's current container, followed across resets.
    explicit RegisterScreen(ProviderContainer* container = nullptr, QWidget* parent = nullptr)
        : AuthFormScreen(AuthMode::register_, container, nullptr, parent) {}
    // Follows `scope`'s container across resets.
    explicit RegisterScreen(AppSessionScope* scope, QWidget* parent = nullptr)
        : AuthFormScreen(AuthMode::register_, nullptr, scope, parent) {}
};
