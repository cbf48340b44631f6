#pragma once

#include "core/audio/upload_status.h"
#include "features/attachment/domain/entities/file_source.h"
#include "features/attachment/domain/entities/file_type.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A file picked in a composer and (being) uploaded.
struct UploadedFile {
    // The server's upload id once uploaded.
    std::optional<QString> id;
    QString filePath;
    QString fileName;
    qint64 fileSize = 0;
    QString mimeType;
    FileSource source = FileSource::file;
    FileType type = FileType::other;
    UploadStatus uploadStatus = UploadStatus::pending;
    double uploadProgress = 0.0; // 0 to 1
    std::optional<QString> uploadUrl;
    std::optional<QString> thumbnailUrl;
    QDateTime createdAt;

    bool operator==(const UploadedFile&) const = default;
};
