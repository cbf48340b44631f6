#pragma once

#include <QString>

#include <optional>

// The e-mail rule of the sign-in form and its countdown format.
class AuthValidators {
public:
    // Nothing when valid, else the message to show.
    static std::optional<QString> validateEmail(const QString& email);
    // mm:ss, each at least two digits.
    static QString formatTimerDuration(int seconds);
};
