#pragma once

#include <QString>

// Kind of one-time code requested; sent as "login" or "register".
enum class OtpType { login, register_ };

// Which form the sign-in controller serves.
enum class AuthMode { login, register_ };

// Which identifier the form collects.
enum class AuthIdentifierMethod { email, phone };

QString otpTypeName(OtpType type);
