#pragma once

#include "features/auth/domain/auth_enums.h"
#include "features/auth/domain/dial_country.h"

#include <QString>

#include <optional>

// The sign-in and registration form, as the screens show it.
struct AuthFormState {
    static constexpr int kOtpSeconds = 180;

    AuthMode mode = AuthMode::login;
    AuthIdentifierMethod identifierMethod = AuthIdentifierMethod::email;
    QString username;
    QString email;
    // National digits, without the dial code.
    QString phone;
    DialCountry dialCountry = DialCountry::myanmar();
    QString otp;
    bool showOtp = false;
    bool isRequestingOtp = false;
    // A text or a server error key.
    std::optional<QString> errorMessage;
    bool isFormValid = false;
    int otpTimerSeconds = kOtpSeconds;
    bool canResendOtp = false;
    bool isSuccess = false;

    bool operator==(const AuthFormState&) const = default;
};
