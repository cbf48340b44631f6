#pragma once

#include "base_repositories/api/http_response.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class BaseAPIService;
class CancelToken;

// Per-request options of get().
struct HttpCallOptions {
    HttpHeaderList headers;
    QVariantMap extra;
    std::optional<HttpResponseType> responseType;
    std::optional<std::int64_t> receiveTimeoutMs;
    std::function<bool(int)> validateStatus;
};

// The base of every remote data source: thin request operations on the shared service's
// client that complete with its response or fail with its HttpRequestError (after the
// offline guard and the retries). Nothing here catches; data sources turn failures into
// messages with ExceptionHandler. Paths are relative to the base address (or absolute).
class BaseAPIRepo {
public:
    explicit BaseAPIRepo(BaseAPIService& service);
    virtual ~BaseAPIRepo();

    QCoro::Task<HttpResponse> get(QString path, QVariantMap queryParameters = {},
                                  HttpCallOptions options = {});
    // `data`: a JSON map or list, or a multipart form. `receiveTimeoutMs` replaces the 20 s
    // default.
    QCoro::Task<HttpResponse> post(QString path, HttpBody data = {},
                                   std::shared_ptr<CancelToken> cancelToken = {},
                                   std::optional<std::int64_t> receiveTimeoutMs = std::nullopt);
    // POST with per-request options (e.g. HttpRequestOptions::suppressBodyLogKey in `extra`).
    QCoro::Task<HttpResponse> postWithOptions(QString path, HttpBody data, HttpCallOptions options);
    // DELETE (the name `delete` is taken by the language).
    QCoro::Task<HttpResponse> deleteRequest(QString path, QVariantMap queryParameters = {});
    // Server-sent events: POST of `data` with "Accept: text/event-stream"; the body comes
    // as a stream, abandoned after 30 s without data.
    QCoro::Task<HttpResponse> postStream(QString path, std::shared_ptr<CancelToken> cancelToken,
                                         QJsonObject data);
    // GET with `headers` (e.g. Range); the body comes as a stream. 200-299 and 416 are
    // accepted, so a caller resuming a download can tell that it already has everything.
    QCoro::Task<HttpResponse> downloadStream(QString path, std::shared_ptr<CancelToken> cancelToken,
                                             HttpHeaderList headers = {});
    // GET whose body comes as bytes (HttpResponse::body).
    QCoro::Task<HttpResponse> downloadBytes(QString path);
    // GET written into `destinationPath`. The body goes to "<destination>.part" first and
    // replaces the destination only when complete; a part left by an earlier attempt is
    // resumed with a Range request (If-Range with its entity tag when one was given), and
    // a 416 answer to that means the part is already complete.
    QCoro::Task<HttpResponse> downloadToFile(QString path, QString destinationPath);
    // POST "/call-sounds" of a multipart form: "file" (named after the last "/" segment of
    // the path), then every extra field; an extra field named "file" replaces the file.
    QCoro::Task<HttpResponse> uploadFile(QString filePath, QVariantMap extraFields = {});

    static constexpr char partSuffix[] = ".part";
    static constexpr char entityTagSuffix[] = ".part.etag";

protected:
    BaseAPIService& service() const { return service_; }

private:
    BaseAPIService& service_;
};
