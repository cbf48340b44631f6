/*
 * Runs code requests, login, registration and logout as coroutines and mirrors each one in an
 * AsyncValue state: loading first, then data or error. Login and registration share signIn(),
 * which clears the old session, tries to get a push token, sends the request, hands over to the
 * new user and saves the session, in that order. Exceptions inside the operations are caught and
 * returned as Failure. The controller can go away during any suspension, so each operation takes a
 * lifetime token and checks it before touching state again.
 */
#include "features/auth/presentation/offered/auth_controller.h"

#include "core/cleaners/local_data_cleaner.h"
#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "core/push/pushy_service.h"
#include "core/session/session_scope_controller.h"
#include "features/auth/data/remote/auth_repository.h"
#include "features/auth/data/remote/auth_repository_provider.h"
#include "features/auth/domain/auth_enums.h"
#include "features/auth/domain/auth_identifier.h"
#include "features/auth/domain/end_session_use_case.h"
#include "features/auth/domain/session_handover_use_case.h"
#include "features/auth/presentation/session_providers.h"
#include "utils/common/json_text.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <stdexcept>

namespace {

const QString kAuthControllerLogName = QStringLiteral("AuthController");

// The reply for a log line: the token masked, contacts redacted.
QString jsonText(const LoginResponse& reply) {
    const QJsonObject json = AuthIdentifier::redactForLog(reply.toJson()).toObject();
    return compactJsonText(json);
}

QString messageOf(std::exception_ptr error) {
    return ExceptionHandler::handleException(error);
}

} // namespace

// The controller starts with no reply.
QCoro::Task<std::optional<LoginResponse>> AuthController::build(Ref&) {
    co_return std::nullopt;
}

// Skips the update once the controller is unmounted, and logs a standard exception from setState()
// instead of passing it on. A failed state update therefore can't turn a finished request into a
// failed one.
void AuthController::setStateGuarded(AsyncValue<std::optional<LoginResponse>> next,
                                     const QString& context) {
    if (!mounted()) {
        return;
    }
    try {
        setState(std::move(next));
    } catch (const std::exception& e) {
        devLog(context + QString::fromUtf8(e.what()), kAuthControllerLogName);
    }
}

QCoro::Task<Result<QJsonValue>> AuthController::requestOtp(AuthIdentifier identifier,
                                                           OtpType type) {
    setStateGuarded(state().toLoading(),
                    QStringLiteral("State update failed during OTP request, continuing: "));
    const LifetimeToken alive = guard();
    // After the try block, data means success. Otherwise failure holds the repository's own
    // message, or error holds the exception that was thrown.
    std::exception_ptr error;
    std::optional<QJsonValue> data;
    std::optional<QString> failure;
    try {
        const std::shared_ptr<AuthRepository> repository = ref().read(authRepositoryProvider);
        QCoro::Task<Result<QJsonValue>> request = repository->requestOtp(identifier, type);
        const Result<QJsonValue> result = co_await request;
        if (!alive) {
            // Gone with its providers: the reply goes back as it came.
            co_return result;
        }
        if (const Failure* f = result.failure()) {
            failure = f->message;
        } else {
            const QJsonValue raw = result.dataOr(QJsonValue());
            if (raw.isNull() || raw.isUndefined()) {
                // Caught below like any other exception, so an unusable reply ends up as a Failure
                // with a message from messageOf().
                throw std::runtime_error("empty OTP reply");
            }
            if (!raw.isObject()) {
                throw std::runtime_error("OTP reply is not an object");
            }
            const LoginResponse parsed = LoginResponse::fromJson(raw.toObject());
            // Set only after parsing went through: if fromJson() throws, data stays empty and the
            // call ends as an error. The caller gets the raw JSON, while the state gets the parsed
            // reply.
            data = raw;
            setStateGuarded(AsyncValue<std::optional<LoginResponse>>::data(parsed),
                            QStringLiteral("State update failed after OTP request: "));
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (data) {
        co_return Success<QJsonValue>{*data};
    }
    const QString message = failure ? *failure : messageOf(error);
    if (!alive) {
        // The exception pointer is null when the repository returned a Failure instead of
        // throwing. The state is left alone here, as the controller is gone.
        co_return Failure{message, error};
    }
    devLog(QStringLiteral("OTP request error: ") +
               (failure ? *failure : describeCleanerError(error)),
           kAuthControllerLogName);
    setStateGuarded(AsyncValue<std::optional<LoginResponse>>::error(message, error),
                    QStringLiteral("State update failed after OTP error: "));
    co_return Failure{message, error};
}

// The `call` argument sends the actual request; it receives the repository and the push token,
// which is empty if none could be had. `registering` affects only the wording of the logs.
QCoro::Task<Result<LoginResponse>> AuthController::signIn(SignInCall call, bool registering,
                                                          AuthIdentifier identifier) {
    const QString what = registering ? QStringLiteral("Registration") : QStringLiteral("Login");
    setStateGuarded(state().toLoading(), QStringLiteral("State update failed during ") +
                                             what.toLower() + QStringLiteral(", continuing: "));
    devLog(QStringLiteral("Starting ") + what.toLower() + QStringLiteral(" with ") +
               identifier.field + QStringLiteral("=") + identifier.redacted(),
           kAuthControllerLogName);
    const LifetimeToken alive = guard();
    std::exception_ptr error;
    std::optional<LoginResponse> reply;
    try {
        // Everything the sequence needs is taken before its first suspension.
        Ref& ref = this->ref();
        SessionNotifier& session = ref.read(sessionProvider);
        const std::shared_ptr<PushyService> push = ref.read(pushyServiceProvider);
        const std::shared_ptr<AuthRepository> repository = ref.read(authRepositoryProvider);
        const std::shared_ptr<SessionHandoverUseCase> handover =
            ref.read(sessionHandoverUseCaseProvider);

        // The old session is cleared before the request goes out, so a sign-in that fails later
        // leaves the user without the earlier session. If clearing itself throws, no request is
        // sent.
        QCoro::Task<void> clearing = session.clearSession();
        co_await clearing;

        std::optional<QString> deviceToken;
        // Has its own try block because push is optional: a standard exception here is logged and
        // the sign-in goes on without a token.
        try {
            QCoro::Task<std::optional<QString>> registering_ = push->register_();
            deviceToken = co_await registering_;
        } catch (const std::exception& e) {
            devLog(QStringLiteral("push registration threw: ") + QString::fromUtf8(e.what()),
                   kAuthControllerLogName);
        }
        // An empty token counts as none, so the request gets nullopt and not an empty string.
        if (!deviceToken || deviceToken->isEmpty()) {
            deviceToken.reset();
            devLog(QStringLiteral("Pushy returned no device token (register "
                                  "failed or timed out) — continuing ") +
                       (registering ? QStringLiteral("registration") : QStringLiteral("login")) +
                       QStringLiteral(" without push registration"),
                   kAuthControllerLogName);
        }

        QCoro::Task<LoginResponse> request = call(repository, deviceToken);
        const LoginResponse response = co_await request;
        devLog(what + QStringLiteral(" response: ") + jsonText(response), kAuthControllerLogName);

        std::optional<QString> userId;
        if (response.user) {
            userId = response.user->id;
        }
        // Runs before the session is saved and is awaited, so a handover that throws keeps the new
        // session from being saved. The id is empty when the reply carries no user.
        QCoro::Task<void> handingOver = handover->call(userId);
        co_await handingOver;

        // The awaits above may have outlived the controller. Throwing here skips saveSession() and
        // leads to the Failure return below.
        if (!alive) {
            throw std::runtime_error("session ended during sign-in");
        }
        // Awaited: the shell that the saved session opens sends the token at once.
        QCoro::Task<void> saving = this->ref().read(sessionProvider).saveSession(response);
        co_await saving;
        // Checked again because saving suspends as well; reply stays empty, so the caller gets a
        // Failure.
        if (!alive) {
            throw std::runtime_error("session ended during sign-in");
        }
        devLog(what + QStringLiteral(" successful: ") + jsonText(response), kAuthControllerLogName);
        reply = response;
    } catch (...) {
        error = std::current_exception();
    }
    // A controller that is gone returns the failure without writing state.
    if (!alive) {
        co_return Failure{messageOf(error), error};
    }
    if (reply) {
        setStateGuarded(AsyncValue<std::optional<LoginResponse>>::data(*reply),
                        QStringLiteral("State update failed after ") + what.toLower() +
                            QStringLiteral(": "));
        co_return Success<LoginResponse>{*reply};
    }
    const QString message = messageOf(error);
    devLog(what + QStringLiteral(" error: ") + message + QStringLiteral(" / ") +
               describeCleanerError(error),
           kAuthControllerLogName);
    setStateGuarded(AsyncValue<std::optional<LoginResponse>>::error(message, error),
                    QStringLiteral("State update failed after ") + what.toLower() +
                        QStringLiteral(" error: "));
    co_return Failure{message, error};
}

QCoro::Task<Result<LoginResponse>> AuthController::loginWithOtp(AuthIdentifier identifier,
                                                                QString otp) {
    // Captures copies, since the lambda runs only after signIn() has suspended for clearing and
    // push registration.
    SignInCall call = [identifier, otp](const std::shared_ptr<AuthRepository>& repository,
                                        std::optional<QString> token) {
        return repository->loginWithOtp(identifier, otp, std::move(token));
    };
    QCoro::Task<Result<LoginResponse>> run = signIn(std::move(call), false, identifier);
    co_return co_await run;
}

QCoro::Task<void> AuthController::registerWithOtp(QString name, AuthIdentifier identifier,
                                                  QString otp) {
    SignInCall call = [name, identifier, otp](const std::shared_ptr<AuthRepository>& repository,
                                              std::optional<QString> token) {
        return repository->registerWithOtp(name, identifier, otp, std::move(token));
    };
    QCoro::Task<Result<LoginResponse>> run = signIn(std::move(call), true, identifier);
    // The result isn't passed on; the outcome shows in the controller's state.
    co_await run;
}

QCoro::Task<void> AuthController::logout() {
    setStateGuarded(state().toLoading(),
                    QStringLiteral("State update failed during logout, continuing: "));
    const LifetimeToken alive = guard();
    // Either pointer may stay null if a read throws. The steps below check each one separately, so
    // a missing scope doesn't stop the session from being ended.
    std::shared_ptr<EndSessionUseCase> endSession;
    std::shared_ptr<SessionScopeController> scope;
    try {
        endSession = ref().read(endSessionUseCaseProvider);
        scope = ref().read(sessionScopeControllerProvider);
    } catch (const std::exception& e) {
        devLog(QStringLiteral("logout failed locally: ") + QString::fromUtf8(e.what()),
               kAuthControllerLogName);
    }
    if (endSession) {
        QCoro::Task<Result<void>> ending = endSession->call();
        const Result<void> result = co_await ending;
        // A failure is only logged; the state is still emptied and the scope still reset.
        if (const Failure* failure = result.failure()) {
            devLog(QStringLiteral("logout failed locally: ") + failure->message,
                   kAuthControllerLogName);
        }
    }
    // Ending the session may have outlived the controller, so its state is emptied only if it is
    // still there.
    if (alive) {
        setStateGuarded(AsyncValue<std::optional<LoginResponse>>::data(std::nullopt),
                        QStringLiteral("State update failed after logout: "));
    }
    // After the frame, so this call finishes on the container the reset replaces.
    QTimer::singleShot(0, QCoreApplication::instance(), [scope] {
        if (scope) {
            scope->reset();
        }
    });
}
