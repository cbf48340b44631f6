/*
 * Decodes picture bytes at a reduced size where possible, and draws the result into a rectangle by
 * stretching, fitting inside or cropping.
 */
#include "common_widget/images/image_decode.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

QImage decodeImageBytes(const QByteArray& bytes, std::optional<int> width,
                        std::optional<int> height) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize source = reader.size();
    // When the reader can't tell the size beforehand, the picture is decoded in full.
    if (source.isValid() && (width || height)) {
        qreal scale = 0;
        // The larger scale wins, so both sides are covered: 400 by 300 for 100 by 100 gives 0.25
        // and 0.333, hence 133 by 100.
        if (width) {
            scale = std::max(scale, qreal(*width) / source.width());
        }
        if (height) {
            scale = std::max(scale, qreal(*height) / source.height());
        }
        // Only ever shrink: enlarging at decode gains nothing.
        if (scale > 0 && scale < 1) {
            // A very flat picture could round to a side of 0, hence the minimum of 1.
            reader.setScaledSize(QSize(std::max(1, qRound(source.width() * scale)),
                                       std::max(1, qRound(source.height() * scale))));
        }
    }
    return reader.read();
}

void paintImageFitted(QPainter& painter, const QRectF& rect, const QImage& image,
                      CommonSvgFit fit) {
    if (image.isNull() || rect.isEmpty()) {
        return;
    }
    const QSizeF imageSize = image.size();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    switch (fit) {
    case CommonSvgFit::fill:
        painter.drawImage(rect, image);
        break;
    case CommonSvgFit::contain: {
        const QSizeF size = imageSize.scaled(rect.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(rect.center());
        painter.drawImage(target, image);
        break;
    }
    case CommonSvgFit::cover: {
        // Crops the source instead of overflowing the target: for a 100 by 50 rectangle, a 400 by
        // 400 picture shows its middle 400 by 200.
        const QSizeF shown = rect.size().scaled(imageSize, Qt::KeepAspectRatio);
        QRectF source(QPointF(), shown);
        source.moveCenter(QRectF(QPointF(), imageSize).center());
        painter.drawImage(rect, image, source);
        break;
    }
    }
    painter.restore();
}
