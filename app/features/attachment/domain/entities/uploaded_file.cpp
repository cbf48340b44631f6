/*
 * Supplies the value operations of an uploaded file: a changed copy, the lookup of kind and MIME
 * type by extension, and names for the enums. The two lookups use separate tables, so a new
 * extension has to be added to both to be known everywhere. Nothing here opens the file; the
 * extension alone decides.
 */
#include "features/attachment/domain/entities/uploaded_file.h"

#include "utils/common/apply_change.h"

#include <QHash>

// Works on a full copy and leaves this object untouched. Fields outside Changes, such as id,
// filePath and signedUrl, carry over as they are.
UploadedFile UploadedFile::copyWith(const Changes& changes) const {
    UploadedFile next = *this;
    applyChange(next.errorMessage, changes.errorMessage);
    applyChange(next.fileSize, changes.fileSize);
    applyChange(next.metadata, changes.metadata);
    applyChange(next.mimeType, changes.mimeType);
    applyChange(next.thumbnailUrl, changes.thumbnailUrl);
    applyChange(next.uploadProgress, changes.uploadProgress);
    applyChange(next.uploadStatus, changes.uploadStatus);
    applyChange(next.uploadUrl, changes.uploadUrl);
    return next;
}

FileType UploadedFile::getFileTypeFromExtension(const QString& extension) {
    // Built once, on the first call, and shared by later ones. Keys must be lower case and without
    // a dot, or the lookup below can't find them.
    static const QHash<QString, FileType> types{
        {"jpg", FileType::image},     {"jpeg", FileType::image},    {"png", FileType::image},
        {"gif", FileType::image},     {"webp", FileType::image},    {"bmp", FileType::image},
        {"pdf", FileType::document},  {"doc", FileType::document},  {"docx", FileType::document},
        {"xls", FileType::document},  {"xlsx", FileType::document}, {"ppt", FileType::document},
        {"pptx", FileType::document}, {"txt", FileType::document},  {"rtf", FileType::document},
        {"mp3", FileType::audio},     {"wav", FileType::audio},     {"aac", FileType::audio},
        {"m4a", FileType::audio},     {"mp4", FileType::video},     {"mov", FileType::video},
        {"avi", FileType::video},     {"mkv", FileType::video},
    };
    // "PDF" is lowered to "pdf" and gives document; an empty extension, or ".pdf" with its dot,
    // gives other.
    return types.value(extension.toLower(), FileType::other);
}

// Knows fewer extensions than the kind table: bmp, rtf, aac, m4a, avi and mkv have a kind there
// but get the generic type here.
QString UploadedFile::getMimeTypeFromExtension(const QString& extension) {
    static const QHash<QString, QString> types{
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"png", "image/png"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"pdf", "application/pdf"},
        {"doc", "application/msword"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"xls", "application/vnd.ms-excel"},
        {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"ppt", "application/vnd.ms-powerpoint"},
        {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {"txt", "text/plain"},
        {"mp3", "audio/mpeg"},
        {"wav", "audio/wav"},
        {"mp4", "video/mp4"},
        {"mov", "video/quicktime"},
    };
    // The generic binary type stands for anything unlisted, so the result is never empty.
    return types.value(extension.toLower(), QStringLiteral("application/octet-stream"));
}

// Returns the bare word, such as "camera", without the enum's name in front.
QString fileSourceName(FileSource source) {
    switch (source) {
    case FileSource::camera:
        return QStringLiteral("camera");
    case FileSource::gallery:
        return QStringLiteral("gallery");
    case FileSource::file:
        return QStringLiteral("file");
    case FileSource::document:
        return QStringLiteral("document");
    }
    // Reached only by a value outside the enum, for instance one cast from an integer.
    return {};
}

// These words differ from the attachment wire words: a document is "document" here, while
// attachmentTypeName has only "file" for it.
QString fileTypeName(FileType type) {
    switch (type) {
    case FileType::image:
        return QStringLiteral("image");
    case FileType::document:
        return QStringLiteral("document");
    case FileType::audio:
        return QStringLiteral("audio");
    case FileType::video:
        return QStringLiteral("video");
    case FileType::other:
        return QStringLiteral("other");
    }
    return {};
}
