#pragma once

#include "core/types/result.h"

#include <QString>

class TimeSource;

// A sticker written out as a file so it can be uploaded like any attachment.
struct StickerFile {
    QString path; // the temporary file
    QString name; // "<sticker id>.<extension>", shown and uploaded
    qint64 size = 0;
};

class StickerAssetUtil {
public:
    // Copies the sticker asset to "<private temp>/sticker_<id>_<ms since epoch>.<extension>".
    // A Failure carries the error's text.
    static Result<StickerFile> materializeToTempFile(const QString& assetPath,
                                                     const QString& stickerId);
    static Result<StickerFile> materializeToTempFile(const QString& assetPath,
                                                     const QString& stickerId,
                                                     TimeSource& timeSource);
};
