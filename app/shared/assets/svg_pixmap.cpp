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
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
        if (tint.isValid()) {
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), tint);
        }
    }
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(image));
}
