#pragma once

#include "core/types/result.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

// A pasted picture in a format the upload accepts.
struct PastedImage {
    QByteArray bytes;
    // "png", "jpg" or "gif" ("jpeg" is always written "jpg").
    QString extension;
};

struct PastedImageNaming {
    QString fileName;
    QString displayName;
};

// Pictures on the clipboard: a copied image file or raw image data in, image
// bytes out.
class ClipboardImageUtil {
public:
    // Success with nothing when the clipboard holds no picture.
    static QCoro::Task<Result<std::optional<PastedImage>>> readImage();
    static Result<> writeImage(const QByteArray& bytes);
    static PastedImageNaming buildPastedImageNaming(const QString& extension);

    // The format of raw image bytes by their signature; "png" when unknown.
    static QString detectImageExtension(const QByteArray& bytes);
};
