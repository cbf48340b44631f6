/*
 * Fetches and updates the user's profile and removes a device. The requests go through remoteCall,
 * which gets the log texts, a function that sends, a status check, a fallback message and a
 * function that reads the reply. Both profile requests read their reply with profileUserOf.
 * updateProfile adds retries around updateProfileOnce, which makes a single attempt.
 */
#include "features/profile/data/repositories/profile_repository_impl.h"

#include "base_repositories/api/remote_call.h"
#include "base_repositories/api/upload_settle_retry.h"
#include "core/constants/api_constants.h"
#include "core/network/exception_handler.h"
#include "core/types/json_fields.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr RemoteCallLog kProfileFetchCall{.log = devLoggerOf<ProfileRepositoryImpl>(),
                                          .caught = "Profile fetch error: {error}",
                                          .caughtDetail = "{trace}"};
constexpr RemoteCallLog kProfileUpdateCall{.log = devLoggerOf<ProfileRepositoryImpl>(),
                                           .caught = "Profile update error: {error}",
                                           .caughtDetail = "{trace}"};
constexpr RemoteCallLog kRemoveDeviceCall{.log = devLoggerOf<ProfileRepositoryImpl>(),
                                          .caught = "Remove device error: {error}",
                                          .caughtDetail = "{trace}"};

// The reply's `data` object as a user; a body that came as text is decoded first. A reply
// without a `data` object throws, which the call turns into the generic message.
User profileUserOf(const HttpResponse& response) {
    QJsonValue body = response.data;
    if (body.isString()) {
        // Text that is not a JSON object decodes to an empty object, so it has no `data` and ends
        // in the throw below, like any other reply of the wrong shape.
        body = QJsonDocument::fromJson(body.toString().toUtf8()).object();
    }
    const QJsonValue data = body.toObject().value(QStringLiteral("data"));
    if (!data.isObject()) {
        throw JsonShapeError("the profile reply has no data object");
    }
    return User::fromJson(data.toObject());
}

} // namespace

// The time source and the random draw serve only the retries of updateProfile; the other requests
// do not use them.
ProfileRepositoryImpl::ProfileRepositoryImpl(BaseAPIService& service, TimeSource& time,
                                             RandomDraw draw)
    : BaseAPIRepo(service), time_(time), draw_(std::move(draw)) {
}

QCoro::Task<Result<User>> ProfileRepositoryImpl::getProfile() {
    RemoteSend send = [this] { return get(QString::fromLatin1(profilePath)); };
    RemoteRead<User> read = profileUserOf;
    QCoro::Task<Result<User>> call =
        remoteCall<User>(kProfileFetchCall, QStringLiteral("getProfile"), std::move(send),
                         statusSuccessful, ExceptionHandler::somethingWentWrong, std::move(read));
    co_return co_await call;
}

// Each attempt posts the same name and upload id, since the closure holds copies of both.
QCoro::Task<Result<User>> ProfileRepositoryImpl::updateProfile(QString name, QString uploadId) {
    // A retry runs after a wait, when the repository may have gone with its providers.
    std::function<QCoro::Task<Result<User>>()> attempt = [this, alive = lifetime_.token(), name,
                                                          uploadId] {
        // The token is tested at the start of each attempt, before any member is touched. Once the
        // repository has gone, the attempt answers with the generic message instead of calling
        // through a dangling pointer.
        return alive ? updateProfileOnce(name, uploadId)
                     : retryOfAGoneSource<User>(
                           QString::fromLatin1(ExceptionHandler::somethingWentWrong));
    };
    QCoro::Task<Result<User>> retried = retryWhileUploadSettling<User>(
        std::move(attempt), QString::fromLatin1(profilePath), time_, draw_);
    co_return co_await retried;
}

QCoro::Task<Result<User>> ProfileRepositoryImpl::updateProfileOnce(QString name, QString uploadId) {
    QJsonObject body{{QStringLiteral("name"), name}};
    // An empty id means no new upload: the key is left out altogether, so the name "Ana" alone
    // posts {"name": "Ana"} and not an empty upload_id.
    if (!uploadId.isEmpty()) {
        body.insert(QStringLiteral("upload_id"), uploadId);
    }
    // The body is captured by value, so the send function does not depend on this local.
    RemoteSend send = [this, body] { return post(QString::fromLatin1(profilePath), body); };
    RemoteRead<User> read = profileUserOf;
    QCoro::Task<Result<User>> call =
        remoteCall<User>(kProfileUpdateCall, QStringLiteral("updateProfile"), std::move(send),
                         statusSuccessful, ExceptionHandler::somethingWentWrong, std::move(read));
    co_return co_await call;
}

QCoro::Task<Result<void>> ProfileRepositoryImpl::removeDevice(QString deviceId) {
    RemoteSend send = [this, deviceId] {
        // Throws for an empty id before anything is sent; the call reports it.
        return deleteRequest(ApiConstants::userDevice(deviceId));
    };
    // Nothing is taken from the reply's body; the result tells only whether the removal succeeded.
    RemoteRead<void> read = readNothing;
    QCoro::Task<Result<void>> call =
        remoteCall<void>(kRemoveDeviceCall, QStringLiteral("removeDevice"), std::move(send),
                         statusSuccessful, ExceptionHandler::somethingWentWrong, std::move(read));
    co_return co_await call;
}
