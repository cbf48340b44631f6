#pragma once

#include "core/types/result.h"
#include "features/image_markup/domain/entities/image_markup_overlay.h"
#include "features/image_markup/domain/entities/image_markup_stroke.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>

class MarkupStickerImages;

// One image with its markup, turned and then mirrored as the editor shows it.
struct MarkupComposite {
    QByteArray bytes;
    int quarterTurns = 0;
    bool flipHorizontal = false;
    QList<ImageMarkupStroke> strokes;
    QList<ImageMarkupOverlay> overlays;
    // The decoded stickers, taken on the calling thread.
    QHash<QString, QImage> stickers;
};

class ImageMarkupCompositor {
public:
    static constexpr char logName[] = "ImageMarkupCompositor";

    // The composite at the image's full resolution; safe on any thread. Empty when the
    // bytes do not decode or the PNG comes out empty.
    static QByteArray render(const MarkupComposite& composite);
};

// Decodes, turns and mirrors the source, paints its strokes and overlays (no selection) at
// the output size and answers the PNG bytes; the work runs on a pool thread.
QCoro::Task<Result<QByteArray>>
compositeMarkup(QByteArray bytes, int quarterTurns, bool flipHorizontal,
                QList<ImageMarkupStroke> strokes, QList<ImageMarkupOverlay> overlays,
                std::shared_ptr<const MarkupStickerImages> stickers);
// The same, with the stickers already taken from the cache.
QCoro::Task<Result<QByteArray>> compositeMarkup(MarkupComposite composite);
