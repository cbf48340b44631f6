/*
 * Drives the sign-in and registration form: a change copies the state, edits the copy and
 * publishes it. requestOtp asks for a code and, on success, shows the code field and starts the
 * countdown; submit checks the input and passes it to handleLogin or handleRegister. These calls
 * await the auth controller, and the notifier may be gone when they resume, so they test a
 * lifetime token before touching the state. They then read the state afresh, which keeps edits
 * made during the wait.
 */
#include "features/auth/presentation/auth_form_notifier.h"

#include "core/cleaners/local_data_cleaner.h"
#include "core/logging/dev_log.h"
#include "features/auth/domain/auth_identifier.h"
#include "features/auth/domain/auth_validators.h"
#include "features/auth/presentation/offered/auth_controller.h"

namespace {

const QString kAuthFormLog = QStringLiteral("AuthFormNotifier");

QString otpTypeText(AuthMode mode) {
    return mode == AuthMode::register_ ? QStringLiteral("register") : QStringLiteral("login");
}

} // namespace

AuthFormNotifier::AuthFormNotifier() : timerContext_(std::make_unique<QObject>()) {
}

// The timer context goes with the notifier, which unbinds a running countdown.
AuthFormNotifier::~AuthFormNotifier() = default;

AuthFormState AuthFormNotifier::build(Ref& ref) {
    // Kept for the countdown: without a time source, startOtpTimer sets its fields but nothing
    // ticks.
    timeSource_ = &ref.timeSource();
    ref.onDispose([this] { cancelOtpTimer(); });
    return AuthFormState{};
}

// Drops the new state once the notifier is unmounted, so callers need no check of their own.
void AuthFormNotifier::update(AuthFormState next) {
    if (mounted()) {
        setState(std::move(next));
    }
}

// Recomputes isFormValid from the new fields before publishing. Changes to input go through here,
// because update publishes the flag just as it finds it.
void AuthFormNotifier::updateValidated(AuthFormState next) {
    next.isFormValid = isSubmittable(next);
    update(std::move(next));
}

// Returns nothing when the identifier is acceptable, otherwise the message for the form. A phone
// number is judged by its trimmed length against the country's inclusive bounds: with 7 to 10, six
// characters fail and seven pass.
std::optional<QString> AuthFormNotifier::identifierError(const AuthFormState& form) const {
    if (form.identifierMethod == AuthIdentifierMethod::email) {
        return AuthValidators::validateEmail(form.email.trimmed());
    }
    const QString phone = form.phone.trimmed();
    if (phone.isEmpty()) {
        return QStringLiteral("enter_your_phone_number");
    }
    if (phone.size() < form.dialCountry.minDigits || phone.size() > form.dialCountry.maxDigits) {
        return QStringLiteral("invalid_phone_number");
    }
    return std::nullopt;
}

AuthIdentifier AuthFormNotifier::identifierOf(const AuthFormState& form) const {
    if (form.identifierMethod == AuthIdentifierMethod::phone) {
        return {QStringLiteral("phone"), form.phone.trimmed()};
    }
    return {QStringLiteral("email"), form.email.trimmed()};
}

// Expects text the caller has already trimmed, since the length tests count spaces like other
// characters.
std::optional<QString> AuthFormNotifier::usernameError(const QString& trimmed) {
    if (trimmed.isEmpty()) {
        return QStringLiteral("Please enter your username");
    }
    if (trimmed.size() < 3) {
        return QStringLiteral("Username must be at least 3 characters");
    }
    if (trimmed.size() > 30) {
        return QStringLiteral("Username must be less than 30 characters");
    }
    return std::nullopt;
}

// Before a code was sent, the identifier is enough, plus a name when registering; once the code
// field shows, six characters of code are needed too. The name is only tested for being non-empty
// here, as its length is checked in requestOtp and submit, which set a message.
bool AuthFormNotifier::isSubmittable(const AuthFormState& form) const {
    if (identifierError(form)) {
        return false;
    }
    if (form.mode == AuthMode::register_ && form.username.isEmpty()) {
        return false;
    }
    if (form.showOtp) {
        return form.otp.size() == 6;
    }
    return true;
}

// Starts from a blank state, so typed text, errors and the countdown do not carry over.
// Registration begins with email, while login keeps the method in use.
void AuthFormNotifier::setMode(AuthMode mode) {
    cancelOtpTimer();
    const AuthFormState& current = state();
    // Setting the same mode again blanks the form but leaves the controller and its state alone.
    if (mode != current.mode) {
        ref().invalidate(authControllerProvider);
    }
    AuthFormState next;
    next.mode = mode;
    next.identifierMethod =
        mode == AuthMode::register_ ? AuthIdentifierMethod::email : current.identifierMethod;
    update(std::move(next));
}

void AuthFormNotifier::setIdentifierMethod(AuthIdentifierMethod method) {
    const AuthFormState& current = state();
    // The method is locked while a code is being requested or entered, because that code belongs
    // to the identifier it was requested for.
    if (method == current.identifierMethod || current.isRequestingOtp || current.showOtp) {
        return;
    }
    AuthFormState next = current;
    next.identifierMethod = method;
    next.email.clear();
    next.phone.clear();
    next.errorMessage.reset();
    updateValidated(std::move(next));
}

void AuthFormNotifier::onUsernameChanged(const QString& text) {
    AuthFormState next = state();
    next.username = text;
    next.errorMessage.reset();
    updateValidated(std::move(next));
}

void AuthFormNotifier::onEmailChanged(const QString& text) {
    AuthFormState next = state();
    next.email = text;
    next.errorMessage.reset();
    updateValidated(std::move(next));
}

void AuthFormNotifier::onPhoneChanged(const QString& text) {
    AuthFormState next = state();
    next.phone = text;
    next.errorMessage.reset();
    updateValidated(std::move(next));
}

void AuthFormNotifier::onOtpChanged(const QString& text) {
    AuthFormState next = state();
    next.otp = text;
    next.errorMessage.reset();
    updateValidated(std::move(next));
}

QCoro::Task<void> AuthFormNotifier::requestOtp() {
    // A copy, so the checks, the request and the log lines all use the input as it was at the
    // call, even when the state is replaced meanwhile.
    const AuthFormState form = state();
    const bool registering = form.mode == AuthMode::register_;
    // The name is checked before anything is sent, so no code goes out for a registration that
    // submit would refuse on the same name.
    if (registering) {
        if (const auto message = usernameError(form.username.trimmed())) {
            AuthFormState next = form;
            next.errorMessage = message;
            update(std::move(next));
            co_return;
        }
    }
    if (const auto message = identifierError(form)) {
        AuthFormState next = form;
        next.errorMessage = message;
        update(std::move(next));
        co_return;
    }
    const AuthIdentifier identifier = identifierOf(form);
    {
        AuthFormState next = form;
        next.isRequestingOtp = true;
        next.errorMessage.reset();
        update(std::move(next));
    }
    const QString type = otpTypeText(form.mode);
    // Must be taken before the wait. After it, only locals may be used until the token has been
    // tested, as this object may no longer exist.
    const LifetimeToken alive = guard();
    std::exception_ptr error;
    std::optional<Result<QJsonValue>> result;
    try {
        AuthController& controller = ref().read(authControllerProvider);
        QCoro::Task<Result<QJsonValue>> request =
            controller.requestOtp(identifier, registering ? OtpType::register_ : OtpType::login);
        // Named first: GCC 12 mishandles a co_await inside a call's argument.
        Result<QJsonValue> answered = co_await request;
        result.emplace(std::move(answered));
    } catch (...) {
        // Stored instead of handled on the spot, so that the token is tested before the state is
        // touched on this path too.
        error = std::current_exception();
    }
    if (!alive) {
        co_return;
    }
    if (error) {
        AuthFormState next = state();
        next.isRequestingOtp = false;
        next.errorMessage =
            QStringLiteral("Network error. Please check your connection and try again.");
        update(std::move(next));
        devLog(QStringLiteral("Error requesting OTP: ") + describeCleanerError(error),
               kAuthFormLog);
        co_return;
    }
    if (result->isSuccess()) {
        // Comes before the state is read, because it publishes the reset countdown itself; a copy
        // taken earlier would put the old countdown fields back.
        startOtpTimer();
        AuthFormState next = state();
        next.showOtp = true;
        next.isRequestingOtp = false;
        next.otp.clear();
        // The code was just cleared, so the form cannot be valid yet and the flag needs no
        // recomputing.
        next.isFormValid = false;
        next.errorMessage.reset();
        update(std::move(next));
        devLog(QStringLiteral("OTP requested successfully for ") + type + QStringLiteral(": ") +
                   identifier.redacted(),
               kAuthFormLog);
        co_return;
    }
    const QString message = result->error().value_or(QString());
    AuthFormState next = state();
    next.isRequestingOtp = false;
    // The error's own text is preferred; the fixed sentences step in only when it is empty.
    next.errorMessage = !message.isEmpty() ? message
                        : registering      ? QStringLiteral("Failed to send OTP. Please try again.")
                                           : QStringLiteral("Failed to send OTP. Try again.");
    update(std::move(next));
    devLog(QStringLiteral("OTP request failed for ") + type + QStringLiteral(": ") +
               identifier.redacted(),
           kAuthFormLog);
}

// Checks the input again instead of relying on isFormValid, which does not cover the length of the
// name. The result is true only when the login or registration went through.
QCoro::Task<bool> AuthFormNotifier::submit() {
    const AuthFormState form = state();
    const QString otp = form.otp.trimmed();
    const bool registering = form.mode == AuthMode::register_;
    const QString name = form.username.trimmed();
    if (registering) {
        if (const auto message = usernameError(name)) {
            AuthFormState next = form;
            next.errorMessage = message;
            update(std::move(next));
            co_return false;
        }
    }
    // Both errors are worked out before one is shown, so the identifier's wins: an empty email
    // with a four-character code reports the email.
    std::optional<QString> otpError;
    if (otp.isEmpty()) {
        otpError = QStringLiteral("Please enter the OTP");
    } else if (otp.size() != 6) {
        otpError = QStringLiteral("OTP must be 6 digits");
    }
    const std::optional<QString> idError = identifierError(form);
    if (idError || otpError) {
        AuthFormState next = form;
        next.errorMessage = idError ? idError : otpError;
        update(std::move(next));
        co_return false;
    }
    const AuthIdentifier identifier = identifierOf(form);
    if (registering) {
        QCoro::Task<bool> run = handleRegister(name, identifier, otp);
        co_return co_await run;
    }
    QCoro::Task<bool> run = handleLogin(identifier, otp);
    co_return co_await run;
}

// Takes its arguments by value, since a coroutine that is resumed later could outlive what a
// reference points to.
QCoro::Task<bool> AuthFormNotifier::handleLogin(AuthIdentifier identifier, QString otp) {
    const LifetimeToken alive = guard();
    std::exception_ptr error;
    // Stays false after a failed result and after an exception alike, so both end in the same
    // message on the form.
    bool ok = false;
    try {
        AuthController& controller = ref().read(authControllerProvider);
        QCoro::Task<Result<LoginResponse>> login = controller.loginWithOtp(identifier, otp);
        const Result<LoginResponse> result = co_await login;
        ok = result.isSuccess();
    } catch (...) {
        error = std::current_exception();
        devLog(QStringLiteral("Login error: ") + describeCleanerError(error), kAuthFormLog);
    }
    if (!alive) {
        co_return false;
    }
    AuthFormState next = state();
    if (ok) {
        next.errorMessage.reset();
        next.showOtp = false;
        next.isSuccess = true;
        // Cancelling publishes no state, so the copy being edited here is still current.
        cancelOtpTimer();
    } else {
        next.errorMessage = QStringLiteral("Login failed. Please check your OTP and try again.");
    }
    update(std::move(next));
    co_return ok;
}

QCoro::Task<bool> AuthFormNotifier::handleRegister(QString name, AuthIdentifier identifier,
                                                   QString otp) {
    {
        // Reuses the request flag as the busy mark, which also locks setIdentifierMethod during
        // the registration. It is cleared below on each path where the notifier is still alive.
        AuthFormState next = state();
        next.isRequestingOtp = true;
        next.errorMessage.reset();
        update(std::move(next));
    }
    const LifetimeToken alive = guard();
    std::exception_ptr error;
    std::optional<QString> failure;
    try {
        AuthController& controller = ref().read(authControllerProvider);
        QCoro::Task<void> registering = controller.registerWithOtp(name, identifier, otp);
        co_await registering;
        // The awaited task yields no value, so a refusal that did not throw has to be read from
        // the controller's state. That read goes through this notifier's ref, hence the token test
        // first.
        if (alive) {
            const auto& outcome = ref().read(authControllerProvider).state();
            if (outcome.hasError()) {
                failure = outcome.error().message;
            }
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive) {
        co_return false;
    }
    AuthFormState next = state();
    next.isRequestingOtp = false;
    // An exception gives a general message and only its log line has the details, while a refusal
    // shows the controller's own message.
    if (error) {
        next.errorMessage = QStringLiteral("Registration failed. Please try again.");
        update(std::move(next));
        devLog(QStringLiteral("Registration error: ") + describeCleanerError(error), kAuthFormLog);
        co_return false;
    }
    if (failure) {
        next.errorMessage = failure;
        update(std::move(next));
        devLog(QStringLiteral("Registration failed: ") + *failure, kAuthFormLog);
        co_return false;
    }
    cancelOtpTimer();
    next.errorMessage.reset();
    next.isSuccess = true;
    update(std::move(next));
    devLog(QStringLiteral("Registration successful for username: ") + name + QStringLiteral(", ") +
               identifier.field + QStringLiteral(": ") + identifier.redacted(),
           kAuthFormLog);
    co_return true;
}

// Cancels a running countdown first, so a repeated request never leaves two of them ticking.
void AuthFormNotifier::startOtpTimer() {
    cancelOtpTimer();
    AuthFormState next = state();
    next.otpTimerSeconds = AuthFormState::kOtpSeconds;
    next.canResendOtp = false;
    update(std::move(next));
    if (!timeSource_) {
        return;
    }
    // Zero is shown for one full tick before resending opens: from 1, the next tick shows 0 and
    // the one after it stops the timer and sets canResendOtp.
    otpTimer_ = timeSource_->periodic(1000, timerContext_.get(), [this] {
        if (!mounted()) {
            cancelOtpTimer();
            return;
        }
        AuthFormState tick = state();
        if (tick.otpTimerSeconds > 0) {
            tick.otpTimerSeconds -= 1;
        } else {
            cancelOtpTimer();
            tick.canResendOtp = true;
        }
        update(std::move(tick));
    });
}

void AuthFormNotifier::cancelOtpTimer() {
    if (otpTimer_ != 0 && timeSource_) {
        timeSource_->cancel(otpTimer_);
    }
    // Zero stands for no timer, so cancelling twice, or before any start, does nothing.
    otpTimer_ = 0;
}

QString AuthFormNotifier::formatTimerDuration() const {
    return AuthValidators::formatTimerDuration(state().otpTimerSeconds);
}
