#pragma once

#include "core/types/result.h"
#include "features/auth/domain/login_response.h"

#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"

#include <QCoroTask>
#include <QJsonValue>

#include <functional>
#include <memory>
#include <optional>

class AuthRepository;
struct AuthIdentifier;
enum class OtpType;

// The network steps of sign-in, registration and logout. The state is data with no reply
// at first, loading while an operation runs, data with the reply after a success and an
// error whose message is the user-facing text after a failure.
class AuthController : public AsyncNotifier<std::optional<LoginResponse>> {
public:
    QCoro::Task<Result<QJsonValue>> requestOtp(AuthIdentifier identifier, OtpType type);
    // Clears the stored session, fetches the push token, signs in, hands the device over and
    // stores the new session, in that order. Steps already done are not undone on failure.
    QCoro::Task<Result<LoginResponse>> loginWithOtp(AuthIdentifier identifier, QString otp);
    // The same sequence for a new account; the outcome is the controller's state.
    QCoro::Task<void> registerWithOtp(QString name, AuthIdentifier identifier, QString otp);
    // Revokes and wipes the session, then resets the session scope after the next frame.
    QCoro::Task<void> logout();

protected:
    QCoro::Task<std::optional<LoginResponse>> build(Ref& ref) override;

private:
    // State changes are guarded: one that fails is logged with `context` and ignored.
    void setStateGuarded(AsyncValue<std::optional<LoginResponse>> next, const QString& context);
    using SignInCall = std::function<QCoro::Task<LoginResponse>(
        const std::shared_ptr<AuthRepository>&, std::optional<QString> deviceToken)>;
    QCoro::Task<Result<LoginResponse>> signIn(SignInCall call, bool registering,
                                              AuthIdentifier identifier);
};

inline const AsyncNotifierProvider<AuthController>
    authControllerProvider({.name = "authController"});
