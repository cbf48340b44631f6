/*
 * Sends the one-time-code, login, registration and logout requests through the HTTP client of
 * BaseAPIRepo. Login and registration first ask the device repository for details, then build a
 * JSON body around the identifier and parse the reply with one shared reader. Logout races the
 * revoke request against a timer, removes the stored user copy whatever the result, and only then
 * reports a failure. Identifiers are logged in their redacted form.
 */
#include "features/auth/data/remote/auth_repository_impl.h"

#include "base_repositories/api/cancel_token.h"
#include "core/device/device_repository.h"
#include "core/logging/dev_log.h"
#include "core/types/json_fields.h"
#include "features/auth/domain/auth_enums.h"
#include "features/auth/domain/auth_identifier.h"
#include "features/auth/domain/login_response.h"
#include "framework/async/time_source.h"
#include "utils/shared_pref_utils.h"

#include <QJsonObject>

namespace {

const QString logNameAuthRepositoryImpl = QStringLiteral("AuthRepositoryImpl");

// Starts a request body with the single identifier pair, such as {"phone": value}; the callers
// insert the remaining keys into it.
QJsonObject withIdentifier(const AuthIdentifier& identifier) {
    return QJsonObject::fromVariantMap(identifier.wireFields());
}

// A missing token is sent as an explicit JSON null, so the device_token key is present in every
// body that uses this.
QJsonValue tokenOrNull(const std::optional<QString>& deviceToken) {
    return deviceToken ? QJsonValue(*deviceToken) : QJsonValue(QJsonValue::Null);
}

// Keeps three cases apart in the log: a flag absent from the reply reads "null", not "false".
QString flagText(const std::optional<bool>& flag) {
    if (!flag) {
        return QStringLiteral("null");
    }
    return *flag ? QStringLiteral("true") : QStringLiteral("false");
}

// An array, text or null body throws here, before any field is parsed; path only names the
// endpoint in the error text.
LoginResponse readLoginResponse(const HttpResponse& response, const char* path) {
    if (!response.data.isObject()) {
        throw JsonShapeError(std::string("the reply of ") + path + " is not a JSON object");
    }
    return LoginResponse::fromJson(response.data.toObject());
}

} // namespace

AuthRepositoryImpl::AuthRepositoryImpl(BaseAPIService& service,
                                       std::shared_ptr<DeviceRepository> devices, TimeSource& time,
                                       std::shared_ptr<SharedPrefUtils> prefs)
    : BaseAPIRepo(service), devices_(std::move(devices)), time_(time), prefs_(std::move(prefs)) {
}

// The result is built only once a response has arrived. An exception from the request leaves
// through co_await, so this method itself never returns a failure value.
QCoro::Task<Result<QJsonValue>> AuthRepositoryImpl::requestOtp(AuthIdentifier identifier,
                                                               OtpType type) {
    const QString typeName = otpTypeName(type);
    devLog(QStringLiteral("Requesting OTP for ") + identifier.field + QStringLiteral(": ") +
               identifier.redacted() + QStringLiteral(", type: ") + typeName,
           logNameAuthRepositoryImpl);
    QVariantMap query = identifier.wireFields();
    query.insert(QStringLiteral("type"), typeName);
    QCoro::Task<HttpResponse> request = get(QStringLiteral("/request-otp"), query);
    const HttpResponse response = co_await request;
    devLog(QStringLiteral("OTP request status: ") + QString::number(response.statusCode),
           logNameAuthRepositoryImpl);
    co_return Success<QJsonValue>{response.data};
}

QCoro::Task<LoginResponse> AuthRepositoryImpl::loginWithOtp(AuthIdentifier identifier, QString otp,
                                                            std::optional<QString> deviceToken) {
    devLog(QStringLiteral("Logging in with OTP for ") + identifier.field + QStringLiteral(": ") +
               identifier.redacted(),
           logNameAuthRepositoryImpl);
    // The device details go into the body, so they are awaited first; if that throws, no login
    // request is sent.
    QCoro::Task<DeviceInfo> deviceTask = devices_->getDeviceInfo();
    const DeviceInfo device = co_await deviceTask;
    devLog(QStringLiteral("device_token present: ") +
               (deviceToken ? QStringLiteral("true") : QStringLiteral("false")),
           logNameAuthRepositoryImpl);

    QJsonObject body = withIdentifier(identifier);
    body.insert(QStringLiteral("otp"), otp);
    body.insert(QStringLiteral("device_id"), device.deviceId);
    body.insert(QStringLiteral("platform"), devicePlatformName(device.platform));
    body.insert(QStringLiteral("device"), device.device);
    body.insert(QStringLiteral("device_token"), tokenOrNull(deviceToken));

    QCoro::Task<HttpResponse> request = post(QStringLiteral("/login"), body);
    const HttpResponse response = co_await request;
    co_return readLoginResponse(response, "/login");
}

QCoro::Task<LoginResponse> AuthRepositoryImpl::registerWithOtp(QString name,
                                                               AuthIdentifier identifier,
                                                               QString otp,
                                                               std::optional<QString> deviceToken) {
    // Registration asks for the device id alone, and its body has no platform or device key,
    // unlike the one for login.
    QCoro::Task<QString> idTask = devices_->getDeviceId();
    const QString deviceId = co_await idTask;
    devLog(QStringLiteral("Device ID for registration: ") + deviceId, logNameAuthRepositoryImpl);

    QJsonObject body = withIdentifier(identifier);
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("otp"), otp);
    body.insert(QStringLiteral("device_id"), deviceId);
    body.insert(QStringLiteral("device_token"), tokenOrNull(deviceToken));
    devLog(QStringLiteral("Verifying OTP and registering user: ") + name + QStringLiteral(", ") +
               identifier.redacted(),
           logNameAuthRepositoryImpl);

    QCoro::Task<HttpResponse> request = post(QStringLiteral("/register"), body);
    const HttpResponse response = co_await request;
    LoginResponse reply = readLoginResponse(response, "/register");
    // Only the presence of a token is logged, never its text. A missing company list is logged as
    // 0, the same as an empty one.
    devLog(QStringLiteral("Registration response: user=") +
               (reply.user ? reply.user->id : QStringLiteral("null")) +
               QStringLiteral(", hasCompany=") + flagText(reply.hasCompany) +
               QStringLiteral(", hasInvitation=") + flagText(reply.hasInvitation) +
               QStringLiteral(", companies=") +
               QString::number(reply.companies ? reply.companies->size() : 0) +
               QStringLiteral(", token=") +
               (reply.token ? QStringLiteral("***") : QStringLiteral("null")),
           logNameAuthRepositoryImpl);
    co_return reply;
}

QCoro::Task<void> AuthRepositoryImpl::logout() {
    // Signing out may take the repository with its providers before the server answers; the
    // session still ends locally, with the clock and the store it had.
    TimeSource& time = time_;
    // After the request is awaited, the code below must use only locals: this copy keeps the store
    // alive, and the time reference above no longer goes through the repository.
    const std::shared_ptr<SharedPrefUtils> prefs = prefs_;
    auto cancelToken = std::make_shared<CancelToken>();
    CancelToken* const handle = cancelToken.get();
    // Cancels the request once 5000 ms have passed. The lambda holds a plain pointer, which works
    // because cancelToken stays in the coroutine frame until after the timer has been cancelled
    // below.
    const TimeSource::TimerId budget = time.singleShot(logoutBudgetMs, handle, [handle] {
        devLog(QStringLiteral("logout revoke exceeded time budget"), logNameAuthRepositoryImpl);
        handle->cancel();
    });

    // The failure is stored rather than handled in the catch block, since C++ allows no co_await
    // inside a handler and the removal below has to be awaited.
    std::exception_ptr error;
    try {
        QCoro::Task<HttpResponse> request =
            post(QStringLiteral("/logout"), HttpBody(), cancelToken);
        co_await request;
        devLog(QStringLiteral("server session revoked"), logNameAuthRepositoryImpl);
    } catch (...) {
        error = std::current_exception();
    }
    // Reached after success and failure alike. With a reply after 800 ms, this stops the timer
    // from firing at 5000 ms on a finished request.
    time.cancel(budget);

    // The session ends locally whatever the server said, so the profile copy goes too.
    try {
        QCoro::Task<bool> removal = prefs->remove(QString::fromLatin1(currentUserKey));
        // An exception derived from std::exception is only logged here, so a failed removal does
        // not replace the stored request error.
        co_await removal;
    } catch (const std::exception& removalError) {
        devLog(QStringLiteral("could not remove current_user: ") +
                   QString::fromUtf8(removalError.what()),
               logNameAuthRepositoryImpl);
    }
    // Rethrown last, so the caller learns of a failed revoke only after the removal has been
    // tried.
    if (error) {
        std::rethrow_exception(error);
    }
}
