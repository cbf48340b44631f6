/*
 * Sends one file through UploadFileUseCase, logs how it went and returns the result unchanged. run
 * builds the parameters, waits for the upload and writes a single log line: id, status, address
 * and metadata on success, the message on failure. An absent address or metadata is logged as the
 * text "null".
 */
#include "features/file_upload/domain/usecases/tolvik_upload_probe.h"

#include "base_repositories/api/http_request_options.h"
#include "core/logging/dev_log.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"

#include <QJsonDocument>
#include <QUrl>

TolvikUploadProbe::TolvikUploadProbe(std::shared_ptr<UploadFileUseCase> useCase)
    : useCase_(std::move(useCase)) {
}

QCoro::Task<Result<UploadedFile>> TolvikUploadProbe::run(QString filePath, FileUploadType type,
                                                         std::optional<QJsonObject> payload) {
    // The local reference keeps the use case alive until the upload ends, even if the probe is
    // destroyed first.
    const std::shared_ptr<UploadFileUseCase> useCase = useCase_;
    UploadFileUseCase::Params params;
    params.filePath = filePath;
    // "photos/logo.png" is sent as "logo.png"; a path without a slash is used whole.
    params.fileName = filePath.mid(filePath.lastIndexOf(QLatin1Char('/')) + 1);
    params.typeOverride = type;
    params.payload = std::move(payload);
    auto upload = useCase->call(std::move(params));
    const Result<UploadedFile> result = co_await std::move(upload);
    const QString typeValue = fileUploadTypeValue(type);
    if (const auto* success = result.success()) {
        const UploadedFile& file = success->data;
        // The address without its query: a signed address carries its signature there.
        const QString address =
            file.uploadUrl ? urlForLog(QUrl(*file.uploadUrl)) : QStringLiteral("null");
        const QString metadata =
            file.metadata
                ? QString::fromUtf8(QJsonDocument(*file.metadata).toJson(QJsonDocument::Compact))
                : QStringLiteral("null");
        // One arg call fills all five places in a single pass. Chained calls could mistake a
        // percent sign in the address or metadata, such as "%20", for a placeholder.
        devLogAs<TolvikUploadProbe>(
            QStringLiteral("TolvikUploadProbe: %1 probe ok - id=%2 status=%3 url=%4 metadata=%5")
                .arg(typeValue, file.id, uploadStatusName(file.uploadStatus), address, metadata));
    } else {
        // Relies on a Result without success holding a failure, as the pointer is used without a
        // test.
        devLogAs<TolvikUploadProbe>(QStringLiteral("TolvikUploadProbe: %1 probe failed - %2")
                                        .arg(typeValue, result.failure()->message));
    }
    co_return result;
}
