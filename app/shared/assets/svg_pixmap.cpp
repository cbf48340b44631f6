/*
 * Rasterises SVG assets found through AssetResolver. render() stretches the drawing to the
 * requested size, while glyph() fits it into a square with its proportions kept. Both return a
 * null result for an unresolved file, an empty size or an invalid SVG.
 */
#include "shared/assets/svg_pixmap.h"

#include "shared/assets/asset_resolver.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

QPixmap SvgPixmap::render(const QString& assetPath, const QSize& size, qreal devicePixelRatio,
                          const QColor& tint) {
    const QString file = AssetResolver::resolve(assetPath);
    if (file.isEmpty() || size.isEmpty()) {
        return {};
    }
    QSvgRenderer renderer(file);
    if (!renderer.isValid()) {
        return {};
    }
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    // The image is sized in physical pixels: 20 × 20 at ratio 1.5 gives 30 × 30. The ratio is set
    // on it only after painting, so the painter works in those pixels too.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
        if (tint.isValid()) {
            // SourceIn keeps the alpha already drawn and replaces just the colour; an invalid tint
            // leaves the SVG's own colours.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), tint);
        }
    }
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(image));
}

QImage SvgPixmap::glyph(const QString& assetPath, int side) {
    const QString file = AssetResolver::resolve(assetPath);
    if (file.isEmpty() || side <= 0) {
        return {};
    }
    QSvgRenderer renderer(file);
    if (!renderer.isValid()) {
        return {};
    }
    const QSizeF size = renderer.viewBoxF().size().isEmpty() ? QSizeF(renderer.defaultSize())
                                                             : renderer.viewBoxF().size();
    // The longer side fills the square: a 24 × 12 view box with side 48 gives k = 2, so it is
    // drawn 48 × 24, 12 pixels from the top.
    const qreal k =
        (size.width() > 0 && size.height() > 0) ? side / qMax(size.width(), size.height()) : 1.0;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF scaled = size * k;
    renderer.render(
        &painter,
        QRectF(QPointF((side - scaled.width()) / 2, (side - scaled.height()) / 2), scaled));
    return image;
}

QImage SvgPixmap::tinted(const QImage& mask, const QColor& color) {
    // Painting goes to this copy, so the caller's mask stays unchanged and can be tinted again.
    QImage out = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), color);
    return out;
}
