#include "common_widget/watermark/watermark_icons_provider.h"

#include "core/logging/dev_log.h"
#include "shared/assets/asset_resolver.h"

#include <QCoroTask>
#include <QPainter>
#include <QSvgRenderer>

#include <optional>

namespace {

constexpr int kGlyphSide = 64;

const QStringList& glyphPaths() {
    static const QStringList paths = {
        QStringLiteral("assets/svgs/nav/chat_icon.svg"),
        QStringLiteral("assets/svgs/nav/ask_sidebar_icon.svg"),
        QStringLiteral("assets/svgs/nav/notification_icon.svg"),
        QStringLiteral("assets/svgs/nav/note_sidebar_icon.svg"),
        QStringLiteral("assets/svgs/announcement_icon.svg"),
        QStringLiteral("assets/svgs/nav/contact_icon.svg"),
        QStringLiteral("assets/svgs/nav/event_calendar_icon.svg"),
        QStringLiteral("assets/svgs/nav/meeting_minute_icon.svg"),
    };
    return paths;
}

std::optional<QImage> rasterize(const QString& assetPath) {
    const QString file = AssetResolver::resolve(assetPath);
    if (file.isEmpty()) {
        return std::nullopt;
    }
    QSvgRenderer renderer(file);
    if (!renderer.isValid()) {
        return std::nullopt;
    }
    const QSizeF size = renderer.viewBoxF().size().isEmpty() ? QSizeF(renderer.defaultSize())
                                                             : renderer.viewBoxF().size();
    const qreal k = (size.width() > 0 && size.height() > 0)
                        ? kGlyphSide / qMax(size.width(), size.height())
                        : 1.0;
    QImage image(kGlyphSide, kGlyphSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF scaled = size * k;
    renderer.render(&painter, QRectF(QPointF((kGlyphSide - scaled.width()) / 2,
                                             (kGlyphSide - scaled.height()) / 2),
                                     scaled));
    return image;
}

} // namespace

QCoro::Task<QList<QImage>> rasterizeWatermarkIcons() {
    QList<QImage> images;
    for (const QString& path : glyphPaths()) {
        if (std::optional<QImage> image = rasterize(path)) {
            images.append(*image);
        } else {
            devLog(QStringLiteral("watermark glyph ") + path +
                       QStringLiteral(" failed to rasterize — the stamp falls back to text only"),
                   QStringLiteral("rasterizeWatermarkIcons"));
        }
    }
    co_return images;
}

QCoro::Task<WatermarkIcons> WatermarkIconsNotifier::build(Ref&) {
    QCoro::Task<QList<QImage>> task = rasterizeWatermarkIcons();
    QList<QImage> images = co_await task;
    co_return std::make_shared<const QList<QImage>>(std::move(images));
}

const AsyncNotifierProvider<WatermarkIconsNotifier>
    watermarkIconsProvider({.name = "watermarkIcons"});
