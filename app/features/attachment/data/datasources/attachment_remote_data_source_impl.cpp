#include "features/attachment/data/datasources/attachment_remote_data_source_impl.h"

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/api/cancel_token.h"
#include "base_repositories/api/http_byte_stream.h"
#include "base_repositories/api/http_client.h"
#include "base_repositories/api/http_request_error.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "features/attachment/data/datasources/download_content_range.h"
#include "framework/async/coro.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

QString sideFilePath(const QString& targetPath) {
    return targetPath + QLatin1String(AttachmentRemoteDataSourceImpl::sideFileSuffix);
}

// A full disk or a vanished folder: the attempt fails and is not tried again.
class DownloadWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void writeChunkOrThrow(QFile& file, const QByteArray& chunk) {
    if (file.write(chunk) != chunk.size()) {
        throw DownloadWriteError("could not write the downloaded bytes: " +
                                 file.errorString().toStdString());
    }
}

void flushOrThrow(QFile& file) {
    if (!file.flush()) {
        throw DownloadWriteError("could not write the downloaded bytes: " +
                                 file.errorString().toStdString());
    }
}

void writeSideFile(const QString& path, const QByteArray& etag,
                   std::optional<std::int64_t> expected) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        throw DownloadWriteError("could not write the side file: " +
                                 file.errorString().toStdString());
    }
    QByteArray text = etag + '\n';
    if (expected) {
        text += QByteArray::number(*expected);
    }
    writeChunkOrThrow(file, text);
    flushOrThrow(file);
    file.close();
}

// Reads a body that is not part of the file to its end, so the reply ends cleanly; Qt
// flags some such replies (416) as failed, which changes nothing here.
QCoro::Task<void> drainBody(std::shared_ptr<HttpByteStream> stream) {
    if (!stream) {
        co_return;
    }
    try {
        co_await stream->readAll();
    } catch (const HttpRequestError&) {
    }
}

// The error's text for a log line, with the query of any address in it dropped.
QString errorLogText(std::exception_ptr error) {
    return stripUrlQueries(exceptionText(error));
}

} // namespace

AttachmentRemoteDataSourceImpl::AttachmentRemoteDataSourceImpl(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

bool AttachmentRemoteDataSourceImpl::isTransient(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const IncompleteDownloadError&) {
        return true;
    } catch (const HttpRequestError& e) {
        switch (e.kind()) {
        case HttpErrorKind::ConnectionTimeout:
        case HttpErrorKind::SendTimeout:
        case HttpErrorKind::ReceiveTimeout:
        case HttpErrorKind::ConnectionError:
            return true;
        case HttpErrorKind::Unknown:
            return e.underlying().type == HttpUnderlyingError::Type::Socket ||
                   e.underlying().type == HttpUnderlyingError::Type::HttpProtocol;
        default:
            return false;
        }
    } catch (...) {
        return false;
    }
}

std::int64_t AttachmentRemoteDataSourceImpl::partialLength(const QString& targetPath) {
    const QFileInfo info(targetPath);
    return info.isFile() ? info.size() : 0;
}

AttachmentRemoteDataSourceImpl::Validator
AttachmentRemoteDataSourceImpl::readValidator(const QString& targetPath) {
    Validator validator;
    QFile file(sideFilePath(targetPath));
    if (!file.open(QIODevice::ReadOnly)) {
        return validator;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    validator.etag = QString::fromUtf8(lines.value(0)).trimmed();
    if (lines.size() >= 2) {
        bool ok = false;
        const qlonglong total = lines.at(1).trimmed().toLongLong(&ok);
        if (ok) {
            validator.total = total;
        }
    }
    return validator;
}

std::optional<double>
AttachmentRemoteDataSourceImpl::partialDownloadProgress(const QString& targetPath) {
    const std::int64_t partial = partialLength(targetPath);
    if (partial == 0) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> total = readValidator(targetPath).total;
    if (total && *total > 0 && *total >= partial) {
        return double(partial) / double(*total);
    }
    return 0.0;
}

void AttachmentRemoteDataSourceImpl::discardPartialDownload(const QString& targetPath) {
    for (const QString& path : {targetPath, sideFilePath(targetPath)}) {
        QFile file(path);
        if (file.exists() && !file.remove()) {
            devLogAs<AttachmentRemoteDataSourceImpl>(
                QStringLiteral("partial delete failed: %1 (%2)").arg(path, file.errorString()));
        }
    }
}

QCoro::Task<Result<>>
AttachmentRemoteDataSourceImpl::downloadFileTo(std::shared_ptr<CancelToken> cancelToken,
                                               QString fileUrl, DownloadProgressCallback onProgress,
                                               QString targetPath) {
    devLogAs<AttachmentRemoteDataSourceImpl>(QStringLiteral("Streaming attachment to disk"));
    if (!cancelToken) {
        cancelToken = std::make_shared<CancelToken>();
    }
    TimeSource& time = service().client().timeSource();
    int retries = 0;
    for (;;) {
        const std::int64_t before = partialLength(targetPath);
        std::exception_ptr failure;
        try {
            co_await downloadOnce(cancelToken, fileUrl, onProgress, targetPath);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            if (partialLength(targetPath) > 0) {
                co_return Success<>{};
            }
            devLogAs<AttachmentRemoteDataSourceImpl>(
                QStringLiteral("Streamed download failed: empty response body"));
            co_return Failure{QString::fromLatin1(emptyBodyMessage)};
        }
        const bool cancelled = cancelToken->isCancelled();
        if (partialLength(targetPath) > before) {
            retries = 0;
        }
        if (!cancelled && isTransient(failure) && retries < maxRetriesWithoutProgress) {
            ++retries;
            devLogAs<AttachmentRemoteDataSourceImpl>(
                QStringLiteral("Streamed download broke, retry %1: %2")
                    .arg(retries)
                    .arg(errorLogText(failure)));
            // Either the back-off ends or the cancel does, whichever comes first.
            auto wait = waitForSignal(cancelToken.get(), &CancelToken::cancelled, time,
                                      retryStepMs * retries);
            co_await wait;
            if (!cancelToken->isCancelled()) {
                continue;
            }
        }
        devLogAs<AttachmentRemoteDataSourceImpl>(
            QStringLiteral("Streamed download error: %1").arg(errorLogText(failure)));
        co_return Failure{ExceptionHandler::handleException(failure), failure};
    }
}

QCoro::Task<void>
AttachmentRemoteDataSourceImpl::downloadOnce(std::shared_ptr<CancelToken> cancelToken,
                                             QString fileUrl, DownloadProgressCallback onProgress,
                                             QString targetPath) {
    const QString tagPath = sideFilePath(targetPath);
    for (;;) {
        std::int64_t offset = partialLength(targetPath);
        Validator validator;
        if (offset >= 1) {
            validator = readValidator(targetPath);
            if (validator.etag.isEmpty()) {
                offset = 0;
            }
        }
        HttpHeaderList headers;
        if (offset >= 1) {
            headers.append({"Range", "bytes=" + QByteArray::number(offset) + '-'});
            headers.append({"If-Range", validator.etag.toUtf8()});
        }
        HttpResponse response = co_await downloadStream(fileUrl, cancelToken, headers);
        const int status = response.statusCode;
        const QByteArray rawRange = response.header("content-range");
        const QByteArray etag = response.header("etag");
        const std::optional<DownloadContentRange> range = DownloadContentRange::parse(rawRange);
        const bool append = status == 206 && range && range->start == offset;
        devLogAs<AttachmentRemoteDataSourceImpl>(
            QStringLiteral("resume: offset=%1 status=%2 contentRange=%3 "
                           "etag=%4 append=%5")
                .arg(offset)
                .arg(status)
                .arg(QString::fromLatin1(rawRange), QString::fromLatin1(etag),
                     append ? QStringLiteral("true") : QStringLiteral("false")));
        std::shared_ptr<HttpByteStream> stream = response.stream;

        if (status == 416) {
            co_await drainBody(stream);
            if (range && range->total == offset) {
                co_return;
            }
            discardPartialDownload(targetPath);
            continue;
        }

        if (stream && (status != 206 || append)) {
            std::optional<std::int64_t> expected;
            if (append) {
                expected = range->total;
            } else {
                bool ok = false;
                const qlonglong length = response.header("content-length").toLongLong(&ok);
                if (ok && length >= 1) {
                    expected = length;
                }
            }
            if (!etag.isEmpty()) {
                writeSideFile(tagPath, etag, expected);
            } else if (QFile::exists(tagPath)) {
                QFile::remove(tagPath);
            }
            QFile file(targetPath);
            if (!file.open(append ? QIODevice::Append
                                  : (QIODevice::WriteOnly | QIODevice::Truncate),
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
                throw DownloadWriteError("could not open the download file: " +
                                         file.errorString().toStdString());
            }
            std::int64_t received = append ? offset : 0;
            // The file closes when it goes out of scope, also when the stream fails.
            while (std::optional<QByteArray> chunk = co_await stream->next()) {
                writeChunkOrThrow(file, *chunk);
                received += chunk->size();
                if (onProgress) {
                    onProgress(received, expected.value_or(-1));
                }
            }
            flushOrThrow(file);
            file.close();
            if (!expected || partialLength(targetPath) == *expected) {
                co_return;
            }
        } else if (stream && status == 206) {
            // A range we did not ask for: what is stored can no longer be trusted.
            co_await drainBody(stream);
            discardPartialDownload(targetPath);
        }
        throw IncompleteDownloadError();
    }
}

QCoro::Task<Result<QByteArray>> AttachmentRemoteDataSourceImpl::downloadFileBytes(QString fileUrl) {
    devLogAs<AttachmentRemoteDataSourceImpl>(
        QStringLiteral("Downloading attachment bytes: %1").arg(urlForLog(QUrl(fileUrl))));
    try {
        const HttpResponse response = co_await downloadBytes(fileUrl);
        if (!response.body.isEmpty()) {
            co_return Success<QByteArray>{response.body};
        }
        devLogAs<AttachmentRemoteDataSourceImpl>(
            QStringLiteral("Download failed: empty response body"));
        co_return Failure{QString::fromLatin1(emptyBodyMessage)};
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        devLogAs<AttachmentRemoteDataSourceImpl>(
            QStringLiteral("Download error: %1").arg(errorLogText(error)));
        co_return Failure{ExceptionHandler::handleException(error), error};
    }
}
