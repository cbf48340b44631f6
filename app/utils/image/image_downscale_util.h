#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <cstdint>
#include <optional>

// What to upload in place of a picture.
struct DownscaledImage {
    QString path;
    qint64 size = 0;
    // True when `path` is a new, smaller file.
    bool downscaled = false;
};

// Shrinks JPEG and PNG pictures whose long edge exceeds 1920 pixels before
// they are uploaded. Decoding and encoding run on a background thread.
class ImageDownscaleUtil {
public:
    static constexpr int kMaxLongEdge = 1920;
    static constexpr int kJpegQuality = 90;
    static constexpr qint64 kStaleTempSeconds = 86400;

    // The process-wide instance, writing into defaultFolder().
    static ImageDownscaleUtil& instance();
    // "resized_images" in the application's private temporary folder (kept 0700; refused
    // when it is a symbolic link or belongs to another user); empty when there is none.
    static QString defaultFolder();
    // The picture to upload for `path`; never fails (the original on any problem).
    static QCoro::Task<DownscaledImage> forUpload(QString path, qint64 size);

    // `tempFolder` empty: defaultFolder() at the time of use.
    explicit ImageDownscaleUtil(QString tempFolder = {});
    ImageDownscaleUtil(const ImageDownscaleUtil&) = delete;
    ImageDownscaleUtil& operator=(const ImageDownscaleUtil&) = delete;

    QCoro::Task<DownscaledImage> downscale(QString path, qint64 size);

    // The lower-case text after the last "." of the last path segment ("/" or
    // "\\" separated); "" without a ".".
    static QString extensionOf(const QString& path);

    struct Resized {
        // The new file's bytes; nothing when the original should be kept.
        std::optional<QByteArray> bytes;
        // Lines for the developer log, written by the caller's thread.
        QStringList notes;
    };
    // Scales `bytes` so its long edge is 1920, keeping the EXIF of a JPEG
    // without its orientation (the pixels are turned upright instead).
    // Nothing when the picture is small enough or the result is not smaller.
    // Throws when the picture cannot be read. Safe on any thread.
    static Resized resizeToLongEdge(const QByteArray& bytes, const QString& extension);

private:
    QString tempFolder_;
    bool sweptTempFolder_ = false;
    std::uint64_t counter_ = 0;
};
