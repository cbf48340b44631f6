/*
 * Turns a few plain arguments into HTTP requests and hands them to the service's client, which
 * runs its interceptors and sends them. Each request is a local value moved into fetch(), so the
 * object keeps nothing between calls but the service reference. downloadToFile() has the longest
 * course: it gets the body from downloadStream(), writes the chunks to a partial file and renames
 * that into place at the end. Its memory between attempts is on disk, in the partial file and the
 * entity tag beside it, and the two must change together.
 */
#include "base_repositories/api/base_api_repo.h"

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/api/cancel_token.h"
#include "base_repositories/api/http_byte_stream.h"
#include "base_repositories/api/http_client.h"

#include "framework/sqlite/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

constexpr std::int64_t streamIdleTimeoutMs = 30000;
constexpr std::int64_t downloadReceiveTimeoutMs = 20000;

// The start offset of a "Content-Range: bytes START-END/TOTAL" header, or -1.
qint64 contentRangeStart(const QByteArray& header) {
    const QByteArray value = header.trimmed();
    if (!value.startsWith("bytes ")) {
        return -1;
    }
    const int dash = value.indexOf('-');
    bool ok = false;
    const qint64 start = value.mid(6, dash - 6).trimmed().toLongLong(&ok);
    return ok ? start : -1;
}

// A short write counts as a failure just like the -1 that write() returns on an error, so a chunk
// is taken whole or ends the download.
void writeAllOrThrow(QFile& file, const QByteArray& bytes) {
    if (file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write the downloaded file");
    }
}

// Headers, extras, response type, timeout and status rule of a call onto its request.
void applyCallOptions(HttpRequestOptions& request, HttpCallOptions options) {
    for (const auto& [name, value] : options.headers) {
        request.setHeader(name, value);
    }
    request.extra = std::move(options.extra);
    // Copied only when set, so that a call that names no type keeps the request's own default.
    if (options.responseType) {
        request.responseType = *options.responseType;
    }
    // May stay empty; HttpClient::withDefaults() then puts the client's time-out in its place.
    request.receiveTimeoutMs = options.receiveTimeoutMs;
    request.validateStatus = std::move(options.validateStatus);
}

} // namespace

BaseAPIRepo::BaseAPIRepo(BaseAPIService& service) : service_(service) {
}

BaseAPIRepo::~BaseAPIRepo() = default;

QCoro::Task<HttpResponse> BaseAPIRepo::get(QString path, QVariantMap queryParameters,
                                           HttpCallOptions options) {
    HttpRequestOptions request;
    request.method = "GET";
    request.path = std::move(path);
    request.queryParameters = std::move(queryParameters);
    applyCallOptions(request, std::move(options));
    co_return co_await service_.client().fetch(std::move(request));
}

QCoro::Task<HttpResponse> BaseAPIRepo::post(QString path, HttpBody data,
                                            std::shared_ptr<CancelToken> cancelToken,
                                            std::optional<std::int64_t> receiveTimeoutMs) {
    HttpRequestOptions request;
    request.method = "POST";
    request.path = std::move(path);
    request.body = std::move(data);
    request.cancelToken = std::move(cancelToken);
    request.receiveTimeoutMs = receiveTimeoutMs;
    co_return co_await service_.client().fetch(std::move(request));
}

QCoro::Task<HttpResponse> BaseAPIRepo::postWithOptions(QString path, HttpBody data,
                                                       HttpCallOptions options) {
    HttpRequestOptions request;
    request.method = "POST";
    request.path = std::move(path);
    request.body = std::move(data);
    applyCallOptions(request, std::move(options));
    co_return co_await service_.client().fetch(std::move(request));
}

QCoro::Task<HttpResponse> BaseAPIRepo::deleteRequest(QString path, QVariantMap queryParameters) {
    HttpRequestOptions request;
    request.method = "DELETE";
    request.path = std::move(path);
    request.queryParameters = std::move(queryParameters);
    co_return co_await service_.client().fetch(std::move(request));
}

QCoro::Task<HttpResponse>
BaseAPIRepo::postStream(QString path, std::shared_ptr<CancelToken> cancelToken, QJsonObject data) {
    HttpRequestOptions request;
    request.method = "POST";
    request.path = std::move(path);
    request.body = HttpBody::fromJson(data);
    // The client adds its default "Accept: application/json" only where the request has no such
    // header, so setting it here is enough to win.
    request.setHeader("Accept", "text/event-stream");
    request.responseType = HttpResponseType::Stream;
    request.receiveTimeoutMs = streamIdleTimeoutMs;
    request.cancelToken = std::move(cancelToken);
    co_return co_await service_.client().fetch(std::move(request));
}

QCoro::Task<HttpResponse> BaseAPIRepo::downloadStream(QString path,
                                                      std::shared_ptr<CancelToken> cancelToken,
                                                      HttpHeaderList headers) {
    HttpRequestOptions request;
    request.method = "GET";
    request.path = std::move(path);
    for (const auto& [name, value] : headers) {
        request.setHeader(name, value);
    }
    request.responseType = HttpResponseType::Stream;
    request.receiveTimeoutMs = downloadReceiveTimeoutMs;
    request.cancelToken = std::move(cancelToken);
    // 416 has to pass here, or fetch() would throw before downloadToFile() could look at the
    // status. Other codes outside 200-299, such as 304 or 404, still end as a BadResponse error.
    request.validateStatus = [](int status) {
        return (status >= 200 && status < 300) || status == 416;
    };
    co_return co_await service_.client().fetch(std::move(request));
}

QCoro::Task<HttpResponse> BaseAPIRepo::downloadBytes(QString path) {
    HttpRequestOptions request;
    request.method = "GET";
    request.path = std::move(path);
    request.responseType = HttpResponseType::Bytes;
    co_return co_await service_.client().fetch(std::move(request));
}

// The size of the part and the status of the answer decide the course. With 500 bytes on disk the
// request says "bytes=500-": a 206 that starts at 500 is appended, a 200 rewrites the part from
// its start, and a 416 takes the part as it is. A missing or empty part asks for the entire file.
QCoro::Task<HttpResponse> BaseAPIRepo::downloadToFile(QString path, QString destinationPath) {
    const QString partPath = destinationPath + QLatin1String(partSuffix);
    const QString tagPath = destinationPath + QLatin1String(entityTagSuffix);
    private_files::makeFolder(QFileInfo(destinationPath).absolutePath());

    const qint64 offset = QFileInfo(partPath).isFile() ? QFileInfo(partPath).size() : 0;
    HttpHeaderList headers;
    if (offset > 0) {
        headers.append({"Range", "bytes=" + QByteArray::number(offset) + '-'});
        // If-Range makes the server answer 200 with the whole file when its tag has changed, which
        // keeps bytes of two versions from being joined. Without a readable tag the Range header
        // goes alone.
        QFile tagFile(tagPath);
        if (tagFile.open(QIODevice::ReadOnly)) {
            const QByteArray tag = tagFile.readAll().trimmed();
            if (!tag.isEmpty()) {
                headers.append({"If-Range", tag});
            }
        }
    }

    // Runs without a cancel token. A request that fails throws here, before the part or its tag
    // has been touched.
    HttpResponse response = co_await downloadStream(path, nullptr, headers);
    const int status = response.statusCode;
    if (status == 416 && offset == 0) {
        // Nothing was asked to resume, so the refusal cannot mean "already complete".
        throw HttpRequestError(HttpErrorKind::BadResponse, response.request,
                               QStringLiteral("The server answered with status 416"), {}, response);
    }
    if (status == 416) {
        // The refusal's own body is not part of the file; drain it so the reply ends cleanly.
        try {
            co_await response.stream->readAll();
        } catch (const HttpRequestError&) {
        }
    } else {
        // A 200 in answer to a Range request carries the whole file, so the old part must then be
        // overwritten and not appended to.
        const bool resumes = status == 206 && offset > 0;
        // With 500 bytes on disk, an answer of "bytes 400-999/1000" would repeat 100 bytes if
        // appended. Part and tag are both dropped, so the next attempt begins from nothing.
        if (resumes && contentRangeStart(response.header("Content-Range")) != offset) {
            QFile::remove(partPath);
            QFile::remove(tagPath);
            throw HttpRequestError(HttpErrorKind::Unknown, response.request,
                                   QStringLiteral("The server sent a different range"),
                                   {HttpUnderlyingError::Type::HttpProtocol,
                                    QStringLiteral("unexpected Content-Range"), std::nullopt},
                                   response);
        }
        QFile part(partPath);
        // Append keeps what an earlier attempt stored, while Truncate starts over. The permissions
        // give access to the owner alone when the file is created.
        if (!part.open(resumes ? QIODevice::Append : (QIODevice::WriteOnly | QIODevice::Truncate),
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            throw std::runtime_error("cannot open the download file");
        }
        if (!resumes) {
            // The tag must describe the body about to be written, so the old one goes even when
            // the answer brings no new one. A resumed part keeps its tag, because it still belongs
            // to the same version.
            const QByteArray tag = response.header("ETag");
            QFile::remove(tagPath);
            if (!tag.isEmpty()) {
                QFile tagFile(tagPath);
                if (tagFile.open(QIODevice::WriteOnly | QIODevice::Truncate,
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
                    tagFile.write(tag);
                }
            }
        }
        // A failure here leaves the part for the next attempt to resume; flushed per chunk
        // so the part on disk is what arrived.
        while (std::optional<QByteArray> chunk = co_await response.stream->next()) {
            writeAllOrThrow(part, *chunk);
            part.flush();
        }
        // Closed before the rename below, as some platforms refuse to move an open file.
        part.close();
    }
    // The body is used up by now; the caller gets the status and headers without a stream.
    response.stream.reset();
    // QFile::rename() does not overwrite an existing file, so the destination has to go first.
    QFile::remove(destinationPath);
    if (!QFile::rename(partPath, destinationPath)) {
        throw std::runtime_error("cannot move the downloaded file into place");
    }
    // Comes after the rename, so that a failed move leaves the part together with its tag for the
    // next attempt.
    QFile::remove(tagPath);
    co_return response;
}

QCoro::Task<HttpResponse> BaseAPIRepo::uploadFile(QString filePath, QVariantMap extraFields) {
    HttpFormData form;
    // The last "/" segment becomes the file name: "/tmp/a/ring.mp3" is sent as "ring.mp3".
    form.setFile(QStringLiteral("file"), filePath, filePath.section(QLatin1Char('/'), -1));
    // QVariantMap iterates in key order, and each value goes out as its toString() text, so true
    // is sent as "true".
    for (auto it = extraFields.cbegin(); it != extraFields.cend(); ++it) {
        form.setField(it.key(), it.value().toString());
    }
    // Named first: GCC 12 mishandles an owning temporary inside a co_await expression.
    QCoro::Task<HttpResponse> posting =
        post(QStringLiteral("/call-sounds"), HttpBody(std::move(form)));
    co_return co_await posting;
}
