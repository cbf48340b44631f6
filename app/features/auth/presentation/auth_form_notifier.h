#pragma once

#include "features/auth/domain/auth_form_state.h"

#include "framework/async/time_source.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

struct AuthIdentifier;

// The sign-in and registration form: typed values, validation, the code request with its
// 180 s resend countdown, and the submission through AuthController.
class AuthFormNotifier : public Notifier<AuthFormState> {
public:
    AuthFormNotifier();
    ~AuthFormNotifier() override;

    void setMode(AuthMode mode);
    void setIdentifierMethod(AuthIdentifierMethod method);
    void onUsernameChanged(const QString& text);
    void onEmailChanged(const QString& text);
    void onPhoneChanged(const QString& text);
    void onOtpChanged(const QString& text);
    // Also the resend.
    QCoro::Task<void> requestOtp();
    // True once the user is signed in or registered.
    QCoro::Task<bool> submit();
    QString formatTimerDuration() const;

protected:
    AuthFormState build(Ref& ref) override;

private:
    void update(AuthFormState next);
    // Recomputes isFormValid before storing.
    void updateValidated(AuthFormState next);
    std::optional<QString> identifierError(const AuthFormState& form) const;
    AuthIdentifier identifierOf(const AuthFormState& form) const;
    static std::optional<QString> usernameError(const QString& trimmed);
    bool isSubmittable(const AuthFormState& form) const;
    void startOtpTimer();
    void cancelOtpTimer();
    QCoro::Task<bool> handleLogin(AuthIdentifier identifier, QString otp);
    QCoro::Task<bool> handleRegister(QString name, AuthIdentifier identifier, QString otp);

    // Bounds the countdown's callbacks to this notifier.
    std::unique_ptr<QObject> timerContext_;
    TimeSource* timeSource_ = nullptr;
    TimeSource::TimerId otpTimer_ = 0;
};

inline const NotifierProvider<AuthFormNotifier> authFormNotifierProvider({.name = "authForm"});
