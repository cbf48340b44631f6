/*
 * Fetches the PBX connection of a company and sends the four posts that set up, test, subscribe
 * and disconnect it. The posts share postConfig, which hands a send and a read lambda to
 * remoteCall, while getConfig catches errors itself so that it can turn a 404 into a Success. Both
 * ways read the reply through wazoConfigData, but judge a missing "data" object differently: no
 * connection for the fetch, a refusal for a post.
 */
#include "features/api_integration/data/datasources/wazo_config_remote_datasource.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/http_request_error.h"
#include "base_repositories/api/remote_call.h"
#include "core/types/json_fields.h"
#include "features/api_integration/data/models/wazo_config_model.h"

#include <QJsonObject>

namespace {

constexpr RemoteCallLog kWazoConfigCall{.log = devLoggerOf<WazoConfigRemoteDatasource>(),
                                        .refused = "{call} error: {message}",
                                        .caught = "{call} error: {message}"};
constexpr char kWazoConfigPath[] = "/wazo-config";

// The reply's "data" member; an empty body reads as an object without members, any other
// body that is not an object fails the call.
QJsonValue wazoConfigData(const HttpResponse& response) {
    if (response.data.isNull() || response.data.isUndefined()) {
        // A default QJsonValue is null, so the isObject() tests of the callers treat an empty body
        // like a reply without "data".
        return QJsonValue();
    }
    if (!response.data.isObject()) {
        throw JsonShapeError("the wazo config reply is not an object");
    }
    return response.data.toObject().value(QStringLiteral("data"));
}

// True only for an HttpRequestError that carries a response with status 404; one without a
// response gives false. An exception_ptr does not show its type, so the error is rethrown and
// caught here by type. `error` must not be null, as rethrowing a null pointer is undefined.
bool isNotFound(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpRequestError& failure) {
        return failure.response() && failure.response()->statusCode == 404;
    } catch (...) {
        return false;
    }
}

} // namespace

QCoro::Task<Result<std::optional<WazoConfig>>> WazoConfigRemoteDatasource::getConfig() {
    // Written out: a 404 answer is a company without a connection, not a failure.
    try {
        QCoro::Task<HttpResponse> request = get(QString::fromLatin1(kWazoConfigPath));
        const HttpResponse response = co_await request;
        const QJsonValue data = wazoConfigData(response);
        // An empty body, {} and {"data": null} all end here as a Success with none.
        if (!data.isObject()) {
            co_return Success<std::optional<WazoConfig>>{std::nullopt};
        }
        const WazoConfig config = WazoConfigModel::fromJson(data.toObject()).toEntity();
        devLogAs<WazoConfigRemoteDatasource>(QStringLiteral("Wazo config fetched"));
        co_return Success<std::optional<WazoConfig>>{config};
    } catch (...) {
        // Asked before caughtFailure, so that a 404 does not become a Failure. Other errors do,
        // among them the JsonShapeError of wazoConfigData.
        if (isNotFound(std::current_exception())) {
            co_return Success<std::optional<WazoConfig>>{std::nullopt};
        }
        co_return caughtFailure(kWazoConfigCall, QStringLiteral("Fetch wazo config"));
    }
}

QCoro::Task<Result<WazoConfig>> WazoConfigRemoteDatasource::setupConfig(WazoConfigRequest request) {
    // The one post with a body; it goes to the same path that getConfig reads.
    QCoro::Task<Result<WazoConfig>> call =
        postConfig(QStringLiteral("setup"), QString::fromLatin1(kWazoConfigPath), request.toJson());
    const Result<WazoConfig> result = co_await call;
    co_return result;
}

QCoro::Task<Result<WazoConfig>> WazoConfigRemoteDatasource::testConfig() {
    // Posts to "/wazo-config/test". The reply is read as a whole config, as after a setup, so the
    // caller gets the status and last error that it states.
    QCoro::Task<Result<WazoConfig>> call = postConfig(
        QStringLiteral("test"), QString::fromLatin1(kWazoConfigPath) + "/test", std::nullopt);
    const Result<WazoConfig> result = co_await call;
    co_return result;
}

QCoro::Task<Result<WazoConfig>> WazoConfigRemoteDatasource::subscribe() {
    QCoro::Task<Result<WazoConfig>> call =
        postConfig(QStringLiteral("subscribe"), QString::fromLatin1(kWazoConfigPath) + "/subscribe",
                   std::nullopt);
    const Result<WazoConfig> result = co_await call;
    co_return result;
}

QCoro::Task<Result<WazoConfig>> WazoConfigRemoteDatasource::disconnect() {
    // Disconnecting is a POST too, and its reply must still hold a config object, or the call
    // fails.
    QCoro::Task<Result<WazoConfig>> call =
        postConfig(QStringLiteral("disconnect"),
                   QString::fromLatin1(kWazoConfigPath) + "/disconnect", std::nullopt);
    const Result<WazoConfig> result = co_await call;
    co_return result;
}

QCoro::Task<Result<WazoConfig>>
WazoConfigRemoteDatasource::postConfig(QString action, QString path,
                                       std::optional<OrderedJsonObject> body) {
    // Test, subscribe and disconnect send no body at all, not "{}". The setup body holds the
    // admin password: no recorder or error report may keep it.
    const bool hasBody = body.has_value();
    const HttpBody sent =
        hasBody ? HttpBody::fromBytes(body->toJsonBytes(), "application/json") : HttpBody();
    RemoteSend send = [this, path, sent, hasBody] {
        HttpCallOptions options;
        // The flag depends on there being a body, not on the action, so a later post with a body
        // is kept out of the logs as well.
        if (hasBody) {
            options.extra.insert(QLatin1String(HttpRequestOptions::suppressBodyLogKey), true);
        }
        return postWithOptions(path, sent, std::move(options));
    };
    RemoteRead<WazoConfig> read = [action](const HttpResponse& response) {
        const QJsonValue data = wazoConfigData(response);
        // Unlike in getConfig, a missing "data" object is a refusal here: the Result has to hold a
        // WazoConfig, and there is none to give.
        if (!data.isObject()) {
            throw RefusedReply{QString::fromLatin1(unexpectedErrorKey),
                               "{call}: no data in response"};
        }
        const WazoConfig config = WazoConfigModel::fromJson(data.toObject()).toEntity();
        devLogAs<WazoConfigRemoteDatasource>(QStringLiteral("Wazo config ") + action + " OK");
        return config;
    };
    QCoro::Task<Result<WazoConfig>> call = remoteCall<WazoConfig>(
        kWazoConfigCall, QStringLiteral("Wazo config ") + action, std::move(send), statusSuccessful,
        Refusal(unexpectedErrorKey), std::move(read));
    const Result<WazoConfig> result = co_await call;
    co_return result;
}
