/*
 * Sends HTTP requests through QNetworkAccessManager and reports each as one response or one
 * HttpRequestError. fetch() fills in defaults, lets the interceptors see the request, calls
 * send(), then passes the result through the interceptors again. send() loops over redirects:
 * start() shapes and issues one network request, a ReplyWatch waits for the head, and the body is
 * either read and decoded or handed over as a stream. Replies are released on each way out, unless
 * a stream takes them over.
 */
#include "base_repositories/api/http_client.h"

#include "base_repositories/api/cancel_token.h"
#include "base_repositories/api/http_byte_stream.h"
#include "base_repositories/api/reply_watch.h"
#include "core/logging/dev_log.h"
#include "core/types/api_envelope.h"
#include "framework/async/coro.h"

#include <QBuffer>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace {

// Hops 0 to 4 may follow a redirect, which makes six requests at most. A redirect in the sixth
// answer is judged by its status like any other answer.
constexpr int maxRedirects = 5;

// Dropped when a redirect leaves the origin they were meant for.
constexpr std::array<QByteArrayView, 5> credentialHeaders = {"Authorization", "X-API-KEY",
                                                             "X-DEVICE-ID", "X-VERSION", "Cookie"};

// Never fails: a blank body gives null, and text that is not JSON comes back as a string, so a
// plain-text refusal can still be shown.
QJsonValue decodeJson(const QByteArray& body) {
    if (body.trimmed().isEmpty()) {
        return QJsonValue::Null;
    }
    // Wrapped in a list so scalars parse as well.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson('[' + body + ']', &error);
    // The size check catches a body such as 1,2 which parses inside the brackets but is not one
    // JSON value; it is returned as text.
    if (error.error == QJsonParseError::NoError && doc.array().size() == 1) {
        return doc.array().at(0);
    }
    return QString::fromUtf8(body);
}

// The page size the request asked for; nothing when it names none.
std::optional<qsizetype> requestedPageSize(const QUrl& url) {
    const QUrlQuery query(url);
    // "per_page" wins over "limit". Values that are not positive numbers are passed over, so
    // "per_page=0&limit=50" gives 50.
    for (const char* key : {"per_page", "limit"}) {
        bool ok = false;
        const qsizetype size = query.queryItemValue(QLatin1String(key)).toLongLong(&ok);
        if (ok && size > 0) {
            return size;
        }
    }
    return std::nullopt;
}

// Holds a reply to the page size the request named, for instance 20 rows for "per_page=20".
// Without a page size, or when the data is neither a list nor a map, the reply stays as it came.
void boundListReply(const QUrl& url, HttpResponse& response) {
    const std::optional<qsizetype> pageSize = requestedPageSize(url);
    if (!pageSize || !(response.data.isArray() || response.data.isObject())) {
        return;
    }
    const ApiEnvelope::Trimmed trimmed =
        ApiEnvelope::bound(response.data, *pageSize, HttpClient::maxListLabelChars);
    if (!trimmed.any()) {
        return;
    }
    // The raw bytes go too: nobody reads more than the bounded reply.
    response.body = response.data.isArray()
                        ? QJsonDocument(response.data.toArray()).toJson(QJsonDocument::Compact)
                        : QJsonDocument(response.data.toObject()).toJson(QJsonDocument::Compact);
    devLogAs<HttpClient>(
        QStringLiteral("%1: %2 rows over the page of %3 dropped, %4 labels shortened")
            .arg(url.path())
            .arg(trimmed.rowsDropped)
            .arg(*pageSize)
            .arg(trimmed.labelsShortened));
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Errors that mean the transfer itself broke, as opposed to an HTTP status Qt reports.
bool isTransportError(QNetworkReply::NetworkError code) {
    // Codes from ContentAccessDenied upwards mostly stand for HTTP statuses, so a 404 does not
    // count as a broken transfer. ProtocolFailure lies beyond that range and has to be named.
    return (code > QNetworkReply::NoError && code < QNetworkReply::ContentAccessDenied) ||
           code == QNetworkReply::ProtocolFailure;
}

// Qt's HTTP/1 handler sends a request again on a new connection when the old one breaks
// before the answer, whatever the method; it first rewinds the body. A body that cannot be
// rewound once read ends that request with ContentReSendError instead, so a request that is
// not idempotent reaches the server at most once.
class OneShotBody final : public QIODevice {
public:
    OneShotBody(std::unique_ptr<QIODevice> inner, QObject* parent)
        : QIODevice(parent), inner_(std::move(inner)) {
        // Unbuffered, so that reads go straight to the inner device, which does its own buffering.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    static OneShotBody* of(const QByteArray& bytes, QObject* parent) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        return new OneShotBody(std::move(buffer), parent);
    }

    // Presented as random access, so that Qt can learn the length from size() and tries to rewind
    // through seek().
    bool isSequential() const override { return false; }
    qint64 size() const override { return inner_->size(); }
    // Succeeds only for the current position: seek(0) works before the first read, but after 100
    // bytes it returns false, and that stops a second sending.
    bool seek(qint64 pos) override { return pos == QIODevice::pos() && QIODevice::seek(pos); }
    bool atEnd() const override { return inner_->atEnd(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override { return inner_->read(data, maxSize); }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::unique_ptr<QIODevice> inner_;
};

// Expects upper case, which send() provides. POST and PATCH are not in the list, so their bodies
// become one-shot.
bool isIdempotent(const QByteArray& method) {
    return method == "GET" || method == "HEAD" || method == "PUT" || method == "DELETE" ||
           method == "OPTIONS" || method == "TRACE";
}

// A file called my"song.mp3 is written as "my%22song.mp3", so a name cannot end the quoted value
// or begin a new header line.
QByteArray quotedParameter(const QString& text) {
    // As browsers do: quotes and line breaks percent-encoded, everything else UTF-8.
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

HttpRequestError unreadableFile(const HttpRequestOptions& options, const QString& fileName) {
    return {HttpErrorKind::Unknown,
            options,
            QStringLiteral("Cannot read the file to upload: ") + fileName,
            {HttpUnderlyingError::Type::Other, QStringLiteral("file not readable"), std::nullopt}};
}

// The devices are children of the multipart object, so an exception for an unreadable file frees
// all that was built. The caller owns the returned object and ties it to the reply.
QHttpMultiPart* buildMultipart(const HttpRequestOptions& options, bool oneShot) {
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const HttpFormData::Part& part : options.body.form->parts()) {
        QHttpPart httpPart;
        QByteArray disposition = "form-data; name=" + quotedParameter(part.name);
        if (part.isFile) {
            disposition += "; filename=" + quotedParameter(part.fileName);
            httpPart.setRawHeader("Content-Type", part.contentType.isEmpty()
                                                      ? QByteArray("application/octet-stream")
                                                      : part.contentType);
            if (!part.filePath.isEmpty()) {
                auto file = std::make_unique<QFile>(part.filePath);
                // Files are opened while the form is built, so an unreadable one ends the call
                // before anything is sent.
                if (!file->open(QIODevice::ReadOnly)) {
                    throw unreadableFile(options, part.fileName);
                }
                if (oneShot) {
                    httpPart.setBodyDevice(new OneShotBody(std::move(file), multipart.get()));
                } else {
                    // A QHttpPart does not own its device; the parent set here deletes the file.
                    file->setParent(multipart.get());
                    httpPart.setBodyDevice(file.release());
                }
            } else if (oneShot) {
                httpPart.setBodyDevice(OneShotBody::of(part.bytes, multipart.get()));
            } else {
                httpPart.setBody(part.bytes);
            }
        } else if (oneShot) {
            // Qt rewinds the form part by part; every part refuses.
            httpPart.setBodyDevice(OneShotBody::of(part.value.toUtf8(), multipart.get()));
        } else {
            httpPart.setBody(part.value.toUtf8());
        }
        httpPart.setRawHeader("Content-Disposition", disposition);
        multipart->append(httpPart);
    }
    return multipart.release();
}

// Deletes the reply when the send coroutine leaves, whichever way it leaves.
struct ReplyRelease {
    // A QPointer turns null if the reply is deleted elsewhere, which keeps the destructor from
    // touching it again.
    QPointer<QNetworkReply> reply;
    ~ReplyRelease() {
        if (reply) {
            // A reply that already failed finishes by itself; aborting it again upsets Qt.
            if (!reply->isFinished() && reply->error() == QNetworkReply::NoError) {
                reply->abort();
            }
            reply->deleteLater();
        }
    }
};

} // namespace

HttpClient::HttpClient(Settings settings, TimeSource& time)
    : settings_(std::move(settings)), time_(time),
      network_(std::make_unique<QNetworkAccessManager>()) {
    // Redirects are left to send(), which checks the target and the headers at each hop.
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpClient::~HttpClient() = default;

// The network manager is destroyed with the client, so its destruction marks the client's end.
const QObject* HttpClient::lifetime() const {
    return network_.get();
}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor) {
    interceptors_.push_back(std::move(interceptor));
}

// Fills gaps only: a header or time-out given by the caller stays, even a time-out of 0.
HttpRequestOptions HttpClient::withDefaults(HttpRequestOptions options) const {
    if (options.baseUrl.isEmpty()) {
        options.baseUrl = settings_.baseUrl;
    }
    if (!options.connectTimeoutMs) {
        options.connectTimeoutMs = settings_.connectTimeoutMs;
    }
    if (!options.receiveTimeoutMs) {
        options.receiveTimeoutMs = settings_.receiveTimeoutMs;
    }
    for (const auto& [name, value] : settings_.headers) {
        if (!options.hasHeader(name)) {
            options.headers.append({name, value});
        }
    }
    return options;
}

QCoro::Task<HttpResponse> HttpClient::fetch(HttpRequestOptions options) {
    options = withDefaults(std::move(options));
    // Copy the chain: an interceptor added meanwhile must not shift this call's steps.
    const auto chain = interceptors_;
    for (const auto& interceptor : chain) {
        std::optional<HttpOutcome> outcome = co_await interceptor->onRequest(options);
        if (outcome) {
            // An outcome at this stage ends the call: nothing is sent, and neither onResponse nor
            // onError runs for it.
            if (auto* response = std::get_if<HttpResponse>(&*outcome)) {
                co_return std::move(*response);
            }
            throw std::get<HttpRequestError>(std::move(*outcome));
        }
    }

    // The result is stored and handled after the try block because C++ does not allow co_await
    // inside a catch handler. Exceptions of other types pass straight through, without the onError
    // steps.
    std::optional<HttpResponse> response;
    std::optional<HttpRequestError> error;
    try {
        // Named first: GCC 12 mishandles a co_await inside a call's argument.
        QCoro::Task<HttpResponse> sending = send(options);
        HttpResponse sent = co_await sending;
        response.emplace(std::move(sent));
    } catch (HttpRequestError& failure) {
        error.emplace(std::move(failure));
    }
    if (response) {
        for (const auto& interceptor : chain) {
            co_await interceptor->onResponse(*response);
        }
        co_return std::move(*response);
    }
    // Each interceptor gets the same error object by reference. The first to return a response
    // settles the call, and the ones after it are not asked.
    for (const auto& interceptor : chain) {
        std::optional<HttpResponse> resolved = co_await interceptor->onError(*error);
        if (resolved) {
            co_return std::move(*resolved);
        }
    }
    throw std::move(*error);
}

// Issues one network request for one hop. `url` and `headers` are passed apart from `options`
// because redirects change them while the options stay as the caller gave them.
QNetworkReply* HttpClient::start(const HttpRequestOptions& options, const QUrl& url,
                                 const QByteArray& method, const HttpHeaderList& headers) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // HTTP/1.1: its handler reports when a request has gone out, which tells a connect
    // time-out (never sent, safe to resend) from a receive time-out.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // A scratch request, used only for its methods to replace and remove headers.
    HttpRequestOptions shaped;
    shaped.headers = headers;
    const HttpBody& body = options.body;
    if (body.type == HttpBody::Type::Form) {
        // The multipart body brings its own type with the boundary.
        shaped.removeHeader("Content-Type");
    } else if (!body.contentType.isEmpty()) {
        shaped.setHeader("Content-Type", body.contentType);
    }
    for (const auto& [name, value] : shaped.headers) {
        request.setRawHeader(name, value);
    }

    switch (body.type) {
    case HttpBody::Type::None:
        if (method == "GET") {
            return network_->get(request);
        }
        if (method == "HEAD") {
            return network_->head(request);
        }
        if (method == "DELETE") {
            return network_->deleteResource(request);
        }
        // No upload device: with an empty one Qt never reports the request as sent.
        request.setRawHeader("Content-Length", "0");
        return network_->sendCustomRequest(request, method);
    case HttpBody::Type::Json:
    case HttpBody::Type::Bytes: {
        // An idempotent request may be repeated by Qt, so its body goes as plain bytes that can be
        // read again.
        if (isIdempotent(method)) {
            return network_->sendCustomRequest(request, method, body.encoded());
        }
        OneShotBody* device = OneShotBody::of(body.encoded(), nullptr);
        QNetworkReply* reply = network_->sendCustomRequest(request, method, device);
        // The device has to exist before the reply does; from here on it is deleted with the
        // reply.
        device->setParent(reply);
        return reply;
    }
    case HttpBody::Type::Form: {
        QHttpMultiPart* multipart = buildMultipart(options, !isIdempotent(method));
        QNetworkReply* reply = network_->sendCustomRequest(request, method, multipart);
        multipart->setParent(reply);
        return reply;
    }
    case HttpBody::Type::Stream: {
        // The device is shared with the caller, so it gets no new parent as the other bodies do.
        // The lambda's copy of the pointer holds it until the reply is destroyed.
        QNetworkReply* reply = network_->sendCustomRequest(request, method, body.stream.get());
        // The device must outlive the upload.
        QObject::connect(reply, &QObject::destroyed, [device = body.stream] {});
        return reply;
    }
    }
    return nullptr;
}

// Each pass of the loop is one hop. `options` is a reference and must outlive the coroutine, which
// holds because fetch() keeps it in its own frame while it waits.
QCoro::Task<HttpResponse> HttpClient::send(const HttpRequestOptions& options) {
    QUrl url = options.url();
    const QByteArray method = options.method.toUpper();
    HttpHeaderList headers = options.headers;
    for (int hop = 0;; ++hop) {
        // Checked at each hop, so a cancellation between two redirects starts no further request.
        if (options.cancelToken && options.cancelToken->isCancelled()) {
            throw HttpRequestError(HttpErrorKind::Cancelled, options,
                                   QStringLiteral("The request was cancelled"));
        }
        // Covers redirect targets as well as the first address.
        if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
            throw HttpRequestError(HttpErrorKind::Unknown, options,
                                   QStringLiteral("Unsupported address: ") + urlForLog(url));
        }
        // Lives for one hop: when the loop continues with a redirect, its destructor aborts the
        // old reply if it is still running and schedules its deletion.
        ReplyRelease release{start(options, url, method, headers)};
        QNetworkReply* reply = release.reply.data();
        // Counts network requests and not calls, so a call with two redirects adds three.
        ++sentCount_;
        if (options.onSendProgress) {
            QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                             [progress = options.onSendProgress](qint64 sent, qint64 total) {
                                 // Skips signals without a known total, so the callback can divide
                                 // by it.
                                 if (total > 0) {
                                     progress(sent, total);
                                 }
                             });
        }
        auto* watch = new ReplyWatch(reply, time_, options.connectTimeoutMs.value_or(0),
                                     options.receiveTimeoutMs.value_or(0), options.cancelToken,
                                     !options.body.isEmpty());
        watch->setSendTimeout(options.sendTimeoutMs.value_or(0));
        co_await watch->waitForHeadOrFinish();
        // The reply may have been destroyed during the wait, for instance along with the client.
        // The raw pointer would then dangle, so the QPointer is asked first.
        if (!release.reply) {
            throw HttpRequestError(HttpErrorKind::Unknown, options,
                                   QStringLiteral("The request was dropped"));
        }
        HttpResponse response = watch->head(options);

        // Other methods do not follow redirects; a POST answered with 302 goes on to the status
        // check below.
        if (watch->headReceived() && (method == "GET" || method == "HEAD") &&
            isRedirect(response.statusCode) && hop < maxRedirects) {
            const QByteArray location = response.header("Location");
            if (!location.isEmpty()) {
                // Resolving against the current address allows a relative Location such as
                // "/v2/items".
                const QUrl next = url.resolved(QUrl::fromEncoded(location));
                if (url.scheme() == QLatin1String("https") &&
                    next.scheme() != QLatin1String("https")) {
                    throw HttpRequestError(
                        HttpErrorKind::Unknown, options,
                        QStringLiteral("Redirect to an insecure address refused"),
                        {HttpUnderlyingError::Type::Other, QStringLiteral("insecure redirect"),
                         std::nullopt});
                }
                if (!isSameOrigin(url, next)) {
                    // Removed from the list that later hops use too, so the credentials do not
                    // return if a further redirect leads back to the first origin.
                    headers.removeIf([](const auto& entry) {
                        for (QByteArrayView name : credentialHeaders) {
                            if (name.compare(entry.first, Qt::CaseInsensitive) == 0) {
                                return true;
                            }
                        }
                        return false;
                    });
                }
                url = next;
                continue;
            }
        }

        const bool accepted = watch->headReceived() && options.acceptsStatus(response.statusCode);
        // A refused stream request goes on below and is read whole, so that its error can carry
        // the server's message.
        if (options.responseType == HttpResponseType::Stream && accepted &&
            !isTransportError(reply->error())) {
            // The stream takes over the reply; without this, leaving the coroutine would abort the
            // download that the caller is about to read.
            release.reply.clear();
            response.stream = std::make_shared<HttpByteStream>(reply, watch, response);
            co_return response;
        }

        co_await awaitReply(reply);
        if (!release.reply) {
            throw HttpRequestError(HttpErrorKind::Unknown, options,
                                   QStringLiteral("The request was dropped"));
        }
        // An HTTP refusal such as 404 passes this test, since its head arrived and the transfer
        // was sound; it is reported further down with its body. A time-out or cancellation during
        // the body is caught by the abort cause.
        if (!watch->headReceived() || isTransportError(reply->error()) ||
            watch->abortCause() != ReplyWatch::Abort::None) {
            throw watch->transportFailure(options);
        }
        response.body = reply->readAll();
        if (options.responseType != HttpResponseType::Bytes || !accepted) {
            // Refusals are decoded whatever was asked for, so their message can be shown.
            response.data = decodeJson(response.body);
            // Refusals are left whole; only accepted data is held to the page size, which is read
            // from the address reached after redirects.
            if (accepted) {
                boundListReply(url, response);
            }
        }
        if (!accepted) {
            // Copied first because `response` is moved within the call below, where the order of
            // evaluating the arguments is not fixed.
            const int status = response.statusCode;
            throw HttpRequestError(HttpErrorKind::BadResponse, options,
                                   QStringLiteral("The server answered with status %1").arg(status),
                                   {}, std::move(response));
        }
        co_return response;
    }
}
