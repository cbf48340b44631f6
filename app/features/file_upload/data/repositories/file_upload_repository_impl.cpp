/*
 * Checks local files, describes them and uploads them through TolvikUploader, reporting expected
 * failures as a Failure value rather than an exception. validateFile and getFileMetadata stand
 * alone: uploadFile calls neither, so a caller who wants the extension, size and read checks must
 * run validateFile first. uploadFile repeats an attempt only when isTransientUploadFailure allows
 * it, and takes the final error text from uploadFailureResult. The uploader, clock and random draw
 * are the only state, and uploadFile takes what it needs from them before its first suspension.
 */
#include "features/file_upload/data/repositories/file_upload_repository_impl.h"

#include "base_repositories/api/http_request_options.h"
#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "features/file_upload/data/repositories/upload_failure_rules.h"
#include "framework/async/coro.h"
#include "framework/async/time_source.h"
#include "tolvik_uploader.h"
#include "tolvik_uploader_exception.h"
#include "utils/background/background_task.h"
#include "utils/format/util_file_size_formatter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>

namespace {

// Takes what follows the last dot, in lower case: "backup.tar.GZ" gives "gz" and ".profile" gives
// "profile". A name with no dot, or with a dot at its end, gives an empty string.
QString extensionOfName(const QString& name) {
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

QString jsonLogText(const std::optional<QJsonObject>& object) {
    return object ? QString::fromUtf8(QJsonDocument(*object).toJson(QJsonDocument::Compact))
                  : QStringLiteral("null");
}

QString loggableFileSize(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? QString::number(info.size()) : QStringLiteral("unknown");
}

// The stored file's address without its query or fragment: a signed address carries its
// access signature there.
QString addressForLog(const std::optional<QString>& url) {
    return url ? urlForLog(QUrl(*url)) : QStringLiteral("null");
}

// The shared entity of a finished upload: the server's id, the file as passed in.
UploadedFile toUploadedFile(const UploadResult& result, const QString& filePath,
                            const QString& fileName, const QDateTime& now) {
    // The type is judged by the name passed in, not by the path, so a temporary file with another
    // suffix still gets the type of its display name.
    const QString extension = extensionOfName(fileName);
    UploadedFile file;
    file.id = result.uploadId;
    file.filePath = filePath;
    file.fileName = fileName;
    file.mimeType = UploadedFile::getMimeTypeFromExtension(extension);
    file.type = UploadedFile::getFileTypeFromExtension(extension);
    file.source = FileSource::file;
    file.uploadStatus = UploadStatus::completed;
    file.uploadProgress = 1.0;
    // The plain address wins; the signed one stands in only when the server sent no plain one.
    // signedUrl is kept separately in either case.
    file.uploadUrl = result.url ? result.url : result.signedUrl;
    file.signedUrl = result.signedUrl;
    file.signedUrlExpiresIn = result.signedUrlExpiresIn;
    file.createdAt = now;
    file.metadata = QJsonObject{{QStringLiteral("disk"), result.disk},
                                {QStringLiteral("status"), result.status}};
    return file;
}

enum class ReadOutcome { Readable, Unreadable };

// Reads the file once to its end in chunks, on a pool thread.
ReadOutcome readThrough(const QString& path, qint64 chunkBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return ReadOutcome::Unreadable;
    }
    // The buffer is reused for each chunk and its bytes are never looked at, so it need not be
    // cleared first.
    QByteArray chunk(chunkBytes, Qt::Uninitialized);
    qint64 total = 0;
    // The size is taken before the loop, as the mark the read has to reach. A file that grows
    // meanwhile still passes, while one that ends early counts as unreadable.
    const qint64 expected = file.size();
    for (;;) {
        const qint64 read = file.read(chunk.data(), chunkBytes);
        // QFile returns -1 for an error and 0 at the end, so the two must be told apart.
        if (read < 0) {
            return ReadOutcome::Unreadable;
        }
        if (read == 0) {
            break;
        }
        total += read;
    }
    // An empty file passes, since 0 bytes read meets an expected size of 0.
    return total >= expected ? ReadOutcome::Readable : ReadOutcome::Unreadable;
}

} // namespace

FileUploadRepositoryImpl::FileUploadRepositoryImpl(std::shared_ptr<TolvikUploader> uploader,
                                                   TimeSource& time, RandomDraw random)
    : uploader_(std::move(uploader)), time_(time), random_(std::move(random)) {
    // An empty function means the caller wants real randomness; passing one makes the waits
    // predictable, for instance in a test.
    if (!random_) {
        random_ = [](std::int64_t max) {
            // A fresh unseeded source each time.
            QRandomGenerator generator(QRandomGenerator::system()->generate());
            // The upper bound of bounded() is exclusive, so one is added to let max itself be
            // drawn: for 250 the result is 0 to 250.
            return static_cast<std::int64_t>(generator.bounded(static_cast<quint64>(max) + 1));
        };
    }
}

const QStringList& FileUploadRepositoryImpl::allowedExtensions() {
    // The entries are lower case and without dots, to match what extensionOfName returns. Each
    // literal but the last ends in a blank, or two names would run together where the literals
    // join. A doubled or trailing blank would add an empty entry, and names without an extension
    // would then be allowed.
    static const QStringList extensions =
        QStringLiteral(
            "pdf xls xlsx doc docx psd ai jpg jpeg png gif webp bmp m4a dmg apk aab msix zip rar "
            "7z "
            "txt csv json xml ppt pptx mp4 mov avi mkv mp3 wav flac svg eps indd raw heic tiff ico "
            "ps cdr dwg dxf fbx obj stl blend 3ds html css js dart py java cpp cs go rb swift kt "
            "rs "
            "sql md yml yaml ini log sh bat ps1 cmd vbs wsf")
            .split(QLatin1Char(' '));
    return extensions;
}

std::int64_t FileUploadRepositoryImpl::retryWaitMs(int attempt, const RandomDraw& random) {
    // The attempt must be at least 1, as a shift by -1 is undefined. For attempt 3 the base is 500
    // << 2 = 2000, the half is 1000, and the wait falls between 1000 and 2000 ms. With five
    // attempts the largest base is 4000, so the cap of 8000 does not come into play.
    const std::int64_t base = std::min<std::int64_t>(500LL << (attempt - 1), 8000);
    const std::int64_t half = base / 2;
    return half + random(half);
}

// The checks run from cheap to costly: existence, extension and size need no file content, so the
// full read happens only for a file that passed them.
QCoro::Task<Result<bool>> FileUploadRepositoryImpl::validateFile(QString filePath) {
    try {
        const QFileInfo info(filePath);
        if (!info.exists() || !info.isFile()) {
            co_return Failure{QStringLiteral("File does not exist: ") + filePath};
        }
        const QString extension = extensionOfName(info.fileName());
        if (!allowedExtensions().contains(extension)) {
            co_return Failure{QStringLiteral("File type not allowed. Allowed types: ") +
                              allowedExtensions().join(QStringLiteral(", "))};
        }
        const qint64 size = info.size();
        // The limit itself is allowed: 209715200 bytes pass and one byte more is refused.
        if (size > kMaxFileBytes) {
            co_return Failure{QStringLiteral("File size (%1) exceeds maximum allowed size (%2)")
                                  .arg(UtilFileSizeFormatter::format(size),
                                       UtilFileSizeFormatter::format(kMaxFileBytes))};
        }
        const qint64 chunk = kReadChunkBytes;
        // Reading up to 200 MiB would block the calling thread, so it runs in the background. The
        // lambda holds its own copies of the path and chunk size.
        auto read = runInBackground<ReadOutcome>(
            [filePath, chunk] { return readThrough(filePath, chunk); });
        const ReadOutcome outcome = co_await std::move(read);
        if (outcome == ReadOutcome::Unreadable) {
            co_return Failure{QStringLiteral("File appears to be corrupted and cannot be read")};
        }
        co_return Success<bool>{true};
    } catch (...) {
        devLogAs<FileUploadRepositoryImpl>(QStringLiteral("File validation failed"));
        co_return Failure{ExceptionHandler::handleException(std::current_exception()),
                          std::current_exception()};
    }
}

// Only existence is required here; the extension list, the size limit and the readability of the
// content play no part.
QCoro::Task<Result<QVariantMap>> FileUploadRepositoryImpl::getFileMetadata(QString filePath) {
    try {
        const QFileInfo info(filePath);
        if (!info.exists()) {
            co_return Failure{QStringLiteral("File does not exist")};
        }
        // Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole path is the name.
        const QString name = filePath.mid(filePath.lastIndexOf(QLatin1Char('/')) + 1);
        const QString extension = extensionOfName(name);
        const FileType type = UploadedFile::getFileTypeFromExtension(extension);
        QVariantMap metadata{
            {QStringLiteral("fileName"), name},
            {QStringLiteral("fileSize"), info.size()},
            {QStringLiteral("extension"), extension},
            {QStringLiteral("mimeType"), UploadedFile::getMimeTypeFromExtension(extension)},
            {QStringLiteral("fileType"), fileTypeName(type)},
            {QStringLiteral("formattedSize"), UtilFileSizeFormatter::format(info.size())},
            {QStringLiteral("lastModified"), info.lastModified().toString(Qt::ISODateWithMs)},
        };
        // The key is present only for images, so readers must treat its absence as false.
        if (type == FileType::image) {
            metadata.insert(QStringLiteral("isImage"), true);
        }
        co_return Success<QVariantMap>{metadata};
    } catch (...) {
        devLogAs<FileUploadRepositoryImpl>(QStringLiteral("Failed to get file metadata"));
        co_return Failure{ExceptionHandler::handleException(std::current_exception()),
                          std::current_exception()};
    }
}

QCoro::Task<Result<UploadedFile>>
FileUploadRepositoryImpl::uploadFile(QString fileName, QString filePath, Progress onProgress,
                                     std::optional<QJsonObject> payload,
                                     std::optional<FileUploadType> type) {
    const QString extension = extensionOfName(fileName);
    const FileType kind = UploadedFile::getFileTypeFromExtension(extension);
    const QString wireType = uploadTypeWireValue(type, kind);
    const std::shared_ptr<TolvikUploader> uploader = uploader_;
    // Signing out may take the repository before an attempt ends: the attempts go on with
    // copies of what they use (the clock outlives it).
    TimeSource& time = time_;
    const RandomDraw random = random_;

    // Attempt 0 starts at once and attempts 1 to 4 wait first. The loop must not touch members,
    // since the repository may be gone after any co_await; retryWaitMs is static and gets the
    // copied draw.
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        if (attempt == 0) {
            devLogAs<FileUploadRepositoryImpl>(
                QStringLiteral("tolvik_uploader.upload start: name=%1 type=%2 sizeBytes=%3")
                    .arg(fileName, wireType, loggableFileSize(filePath)));
        } else {
            devLogAs<FileUploadRepositoryImpl>(
                QStringLiteral("tolvik_uploader.upload retry %1/%2: name=%3 type=%4")
                    .arg(attempt)
                    .arg(kMaxAttempts - 1)
                    .arg(fileName, wireType));
            // The wait stands at the start of the next round because C++ forbids co_await inside a
            // catch handler.
            const std::int64_t waitMs = retryWaitMs(attempt, random);
            auto wait = delay(time, waitMs);
            co_await std::move(wait);
        }
        TolvikUploader::SendProgress progress;
        if (onProgress) {
            progress = [onProgress](std::int64_t sent, std::int64_t total) {
                // A total of 0 would mean dividing by zero, so such reports are dropped. Otherwise
                // the caller gets a fraction: 512 of 2048 bytes gives 0.25.
                if (total > 0) {
                    onProgress(double(sent) / double(total));
                }
            };
        }
        try {
            auto upload = uploader->upload(filePath, fileName, progress, payload, wireType);
            const UploadResult result = co_await std::move(upload);
            // The same choice as in toUploadedFile, so the log names the address the caller
            // receives.
            const std::optional<QString> address = result.url ? result.url : result.signedUrl;
            devLogAs<FileUploadRepositoryImpl>(
                QStringLiteral("tolvik_uploader.upload ok: id=%1 status=%2 disk=%3 url=%4 ")
                    .arg(result.uploadId, result.status, result.disk, addressForLog(address)));
            const Result<UploadedFile> uploaded = Success<UploadedFile>{
                toUploadedFile(result, filePath, fileName, time.now().toLocalTime())};
            co_return uploaded;
        } catch (const TolvikUploaderException& error) {
            // A transient failure on the last attempt ends here too, and uploadFailureResult then
            // turns it into the connection error.
            if (!isTransientUploadFailure(error) || attempt == kMaxAttempts - 1) {
                // The free texts go in through one arg call, which fills its places in a single
                // pass. In separate calls, a "%5" inside a file name would be taken for a place to
                // fill.
                devLogAs<FileUploadRepositoryImpl>(
                    QStringLiteral("tolvik_uploader.upload failed: reason=%1 status=%2 "
                                   "sentName=%3 sentType=%4 payload=%5 message=%6 body=%7")
                        .arg(toString(error.reason()))
                        .arg(error.statusCode())
                        .arg(fileName, wireType, jsonLogText(payload),
                             stripUrlQueries(error.message()),
                             stripUrlQueries(jsonLogText(error.body()))));
                co_return Failure{uploadFailureResult(error), std::current_exception()};
            }
            // Nothing is returned here, so control leaves the handler and the loop goes on to its
            // next round and wait.
            devLogAs<FileUploadRepositoryImpl>(
                QStringLiteral("tolvik_uploader.upload transient failure (status=%1 "
                               "reason=%2) — retrying")
                    .arg(error.statusCode())
                    .arg(toString(error.reason())));
        } catch (...) {
            // Exceptions of other types are not retried; the first one ends the upload.
            co_return Failure{ExceptionHandler::handleException(std::current_exception()),
                              std::current_exception()};
        }
    }
    co_return Failure{QStringLiteral("upload_connection_error")};
}
