#include "features/image_markup/presentation/widgets/image_markup_compositor.h"

#include "core/logging/dev_log.h"
#include "features/image_markup/data/markup_sticker_images.h"
#include "features/image_markup/presentation/widgets/markup_painters.h"
#include "utils/background/background_task.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace {

// The composite is only handed on to the transform, which encodes it for the last time:
// light compression keeps the lossless round trip quick.
constexpr int kCompositePngQuality = 80;

} // namespace

QByteArray ImageMarkupCompositor::render(const MarkupComposite& composite) {
    QByteArray source = composite.bytes;
    QBuffer input(&source);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    // Upright as the editor shows it; the transform's own EXIF step then finds nothing.
    reader.setAutoTransform(true);
    QImage decoded = reader.read();
    if (decoded.isNull()) {
        throw std::runtime_error(reader.errorString().toStdString());
    }
    const int w = decoded.width();
    const int h = decoded.height();
    const int turns = ((composite.quarterTurns % 4) + 4) % 4;
    const QSize output = turns % 2 == 1 ? QSize(h, w) : QSize(w, h);
    QImage canvas(output, decoded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                    : QImage::Format_RGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.save();
        painter.translate(output.width() / 2.0, output.height() / 2.0);
        if (composite.flipHorizontal) {
            painter.scale(-1, 1);
        }
        painter.rotate(90.0 * turns);
        painter.translate(-w / 2.0, -h / 2.0);
        painter.drawImage(QPointF(0, 0), decoded);
        painter.restore();
        decoded = QImage();
        const QSizeF size(output);
        ImageMarkupPainter{composite.strokes}.paint(painter, size);
        paintOverlays(painter, size, composite.overlays, std::nullopt, composite.stickers);
    }
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "png");
    writer.setQuality(kCompositePngQuality);
    if (!writer.write(canvas)) {
        return {};
    }
    return png;
}

QCoro::Task<Result<QByteArray>>
compositeMarkup(QByteArray bytes, int quarterTurns, bool flipHorizontal,
                QList<ImageMarkupStroke> strokes, QList<ImageMarkupOverlay> overlays,
                std::shared_ptr<const MarkupStickerImages> stickers) {
    MarkupComposite composite{
        std::move(bytes),    quarterTurns,
        flipHorizontal,      std::move(strokes),
        std::move(overlays), stickers ? stickers->images() : QHash<QString, QImage>{}};
    QCoro::Task<Result<QByteArray>> compositing = compositeMarkup(std::move(composite));
    const Result<QByteArray> result = co_await compositing;
    co_return result;
}

QCoro::Task<Result<QByteArray>> compositeMarkup(MarkupComposite composite) {
    try {
        std::function<QByteArray()> work = [composite = std::move(composite)] {
            return ImageMarkupCompositor::render(composite);
        };
        QCoro::Task<QByteArray> rendering = runInBackground(std::move(work));
        const QByteArray png = co_await rendering;
        if (!png.isEmpty()) {
            co_return Success<QByteArray>{png};
        }
        devLogAs<ImageMarkupCompositor>(QStringLiteral("composite produced no bytes"));
        co_return Failure{QStringLiteral("Could not render the markup")};
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        devLogAs<ImageMarkupCompositor>(QStringLiteral("Markup composite failed: ") + text);
        co_return Failure{text, std::current_exception()};
    }
}
