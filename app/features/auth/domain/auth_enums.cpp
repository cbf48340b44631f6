/*
 * Gives the request text for a one-time-code type.
 */
#include "features/auth/domain/auth_enums.h"

QString otpTypeName(OtpType type) {
    return type == OtpType::login ? QStringLiteral("login") : QStringLiteral("register");
}
