/*
 * Renders a fixed list of SVG files to images and publishes them through an async provider.
 * build() awaits rasterizeWatermarkIcons() and wraps the result in a shared, read-only list, which
 * can be passed around without copying the images.
 */
#include "common_widget/watermark/watermark_icons_provider.h"

#include "core/logging/dev_log.h"
#include "shared/assets/svg_pixmap.h"

#include <QCoroTask>

namespace {

constexpr int kGlyphSide = 64;

// The order is visible in the stamp: the painter picks a glyph by its index in the resulting list,
// so reordering changes the pattern. The list is built on the first call and then reused.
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

} // namespace

QCoro::Task<QList<QImage>> rasterizeWatermarkIcons() {
    QList<QImage> images;
    for (const QString& path : glyphPaths()) {
        // A failed glyph leaves no empty slot behind. If one of the eight fails, the painter
        // simply cycles through seven.
        if (QImage image = SvgPixmap::glyph(path, kGlyphSide); !image.isNull()) {
            images.append(image);
        } else {
            devLog(QStringLiteral("watermark glyph ") + path +
                       QStringLiteral(" failed to rasterize — the stamp falls back to text only"),
                   QStringLiteral("rasterizeWatermarkIcons"));
        }
    }
    // Nothing is awaited in this coroutine, so all glyphs are rendered in one go on the calling
    // thread.
    co_return images;
}

QCoro::Task<WatermarkIcons> WatermarkIconsNotifier::build(Ref&) {
    QCoro::Task<QList<QImage>> task = rasterizeWatermarkIcons();
    QList<QImage> images = co_await task;
    co_return std::make_shared<const QList<QImage>>(std::move(images));
}

const AsyncNotifierProvider<WatermarkIconsNotifier>
    watermarkIconsProvider({.name = "watermarkIcons"});
