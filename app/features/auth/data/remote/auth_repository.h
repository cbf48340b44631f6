#pragma once

#include "core/types/result.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QString>

#include <optional>

struct AuthIdentifier;
struct LoginResponse;
enum class OtpType;

// The remote side of sign-in. Transport and HTTP errors reach the caller as the HTTP
// client's exceptions; the caller decides what to show.
class AuthRepository {
public:
    virtual ~AuthRepository() = default;

    // Asks the server to send a one-time code; Success carries the decoded reply body.
    virtual QCoro::Task<Result<QJsonValue>> requestOtp(AuthIdentifier identifier, OtpType type) = 0;
    virtual QCoro::Task<LoginResponse> loginWithOtp(AuthIdentifier identifier, QString otp,
                                                    std::optional<QString> deviceToken) = 0;
    virtual QCoro::Task<LoginResponse> registerWithOtp(QString name, AuthIdentifier identifier,
                                                       QString otp,
                                                       std::optional<QString> deviceToken) = 0;
    // Revokes the server session within a 5 s budget; fails (after its clean-up) when the
    // request failed or ran out of time.
    virtual QCoro::Task<void> logout() = 0;
};
