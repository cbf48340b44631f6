#pragma once

#include "core/types/result.h"

#include <QByteArray>
#include <QCoroTask>
#include <QRectF>
#include <QString>

// The rotation, mirroring and crop chosen in the image editor.
struct ImageEditSpec {
    QByteArray bytes;
    // Quarter turns clockwise; only the value modulo 4 counts.
    int quarterTurns = 0;
    bool flipHorizontal = false;
    // Fractions (0..1) of the rotated and mirrored picture; (0, 0, 1, 1) keeps all.
    double left = 0;
    double top = 0;
    double right = 1;
    double bottom = 1;
    // The source's extension: "jpg"/"jpeg" give JPEG, anything else PNG.
    QString extension;
};

class ImageTransformUtil {
public:
    // New bytes with the edit baked in; runs on a background thread.
    static QCoro::Task<Result<QByteArray>> apply(ImageEditSpec spec);

    // The edit itself; empty when the bytes do not decode. Safe on any thread.
    static QByteArray applyEdit(const ImageEditSpec& spec);
};
