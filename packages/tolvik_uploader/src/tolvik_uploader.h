#pragma once

#include "tolvik_http_transport.h"
#include "tolvik_uploader_config.h"
#include "tolvik_uploader_exception.h"
#include "upload_result.h"
#include "upload_session.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Moves one local file to the upload server: an init request on the API host opens an
// upload session, then one multipart POST streams the whole file with the session's
// token. No retries, no logging: the caller decides both.
class TolvikUploader {
public:
    using SendProgress = std::function<void(std::int64_t sent, std::int64_t total)>;

    TolvikUploader(TolvikUploaderConfig config, std::shared_ptr<TolvikHttpTransport> http);

    const TolvikUploaderConfig& config() const { return config_; }

    // `name` is what the server stores and the multipart part's file name; `type` the
    // upload type's wire value. Throws TolvikUploaderException; other errors (the file
    // vanishing before it is encoded) propagate unchanged.
    QCoro::Task<UploadResult> upload(QString filePath, QString name,
                                     SendProgress onSendProgress = {},
                                     std::optional<QJsonObject> payload = std::nullopt,
                                     QString type = {});

    // The part's content type from the path's extension: jpg/jpeg, png, webp, gif, pdf;
    // nothing for anything else.
    static std::optional<QByteArray> guessMime(const QString& path);
    // Throws fileUnreadable when the size cannot be read.
    static std::int64_t readFileSize(const QString& path);

private:
    QCoro::Task<UploadSession> initSession(std::int64_t fileSize, QString name,
                                           std::optional<QJsonObject> payload, QString type);
    static TolvikUploaderException fromClientException(const TolvikHttpError& error,
                                                       const QString& fallbackMessage);

    TolvikUploaderConfig config_;
    std::shared_ptr<TolvikHttpTransport> http_;
};
