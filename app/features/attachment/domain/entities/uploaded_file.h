#pragma once

#include "core/audio/upload_status.h"
#include "features/attachment/domain/entities/file_source.h"
#include "features/attachment/domain/entities/file_type.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

// A file on its way to the upload server, or one that got there. While it waits in a
// composer `id` is a local id; in an upload's result it is the server's upload id.
struct UploadedFile {
    QString id;
    QString filePath;
    // Shown to the user and sent as the upload's name.
    std::optional<QString> fileName;
    std::optional<qint64> fileSize;
    std::optional<QString> mimeType;
    FileSource source = FileSource::file;
    FileType type = FileType::other;
    UploadStatus uploadStatus = UploadStatus::pending;
    double uploadProgress = 0.0; // 0 to 1
    // Where the uploaded file can be read: the session's url, else its signed url.
    std::optional<QString> uploadUrl;
    std::optional<QString> signedUrl;
    std::optional<std::int64_t> signedUrlExpiresIn;
    std::optional<QString> thumbnailUrl;
    std::optional<QString> errorMessage;
    QDateTime createdAt;
    std::optional<QJsonObject> metadata;

    bool operator==(const UploadedFile&) const = default;

    // The fields an upload may change. Unset keeps the old value, so none of them can be
    // cleared through copyWith.
    struct Changes {
        std::optional<QString> errorMessage;
        std::optional<qint64> fileSize;
        std::optional<QJsonObject> metadata;
        std::optional<QString> mimeType;
        std::optional<QString> thumbnailUrl;
        std::optional<double> uploadProgress;
        std::optional<UploadStatus> uploadStatus;
        std::optional<QString> uploadUrl;
    };
    UploadedFile copyWith(const Changes& changes) const;

    // Extension lower-cased, without the dot.
    static FileType getFileTypeFromExtension(const QString& extension);
    static QString getMimeTypeFromExtension(const QString& extension);
};

// "FileSource.<name>", "FileType.<name>".
QString fileSourceName(FileSource source);
QString fileTypeName(FileType type);
