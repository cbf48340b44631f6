/*
 * Draws one PDF page at print resolution, paints the signature onto it and encodes the result as
 * PNG. renderPageToPng loads the plug-in on the calling thread, then runs renderPageToPngNow on a
 * worker and awaits its bytes. A missing plug-in or a document that does not open throws, while a
 * page that gives no image or cannot be encoded returns none.
 */
#include "features/document/presentation/utils/page_png_exporter.h"

#include "core/logging/dev_log.h"
#include "features/document/data/pdf/pdf_rasterizer_loader.h"
#include "features/document/presentation/providers/signature_notifier.h"
#include "features/document/presentation/widgets/signature_overlay.h"
#include "utils/background/background_task.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

constexpr DevLogger kLog = devLoggerOf<PagePngExporter>();

} // namespace

std::optional<QByteArray> renderPageToPngNow(const QString& localPath, int pageIndex,
                                             const std::optional<SignatureAnnotation>& annotation) {
    // Made afresh for this call and released on return, so no rasterizer is shared between
    // exports.
    std::unique_ptr<PdfRasterizer> rasterizer = loadPdfRasterizer().create();
    if (!rasterizer) {
        throw std::runtime_error("the document plug-in is not available");
    }
    const PdfRasterizer::Opened opened = rasterizer->open(localPath);
    if (!opened.error.isEmpty()) {
        throw std::runtime_error(opened.error.toStdString());
    }
    QImage page;
    // A negative index or one past the end leaves `page` null and ends in the check below.
    if (pageIndex >= 0 && pageIndex < opened.pageSizes.size()) {
        const QSizeF points = opened.pageSizes.at(pageIndex);
        // Page sizes are in points, 72 to the inch. A page of 612 by 792 points becomes 2550 by
        // 3300 pixels.
        const QSize pixels(int(std::lround(points.width() * PagePngExporter::dpi / 72)),
                           int(std::lround(points.height() * PagePngExporter::dpi / 72)));
        page = rasterizer->render(pageIndex, pixels);
    }
    if (page.isNull()) {
        kLog(QStringLiteral("no raster produced for page %1 — index past the end?").arg(pageIndex));
        return std::nullopt;
    }
    if (annotation) {
        // The annotation's fractions are applied to the pixel size. On 2550 by 3300 pixels,
        // position (0.55, 0.7) lands at (1402.5, 2310), and a width fraction of 0.3 gives 765
        // pixels.
        const QSizeF size = page.size();
        QPainter painter(&page);
        SignaturePainter::paint(painter, annotation->image,
                                QRectF(annotation->offsetOn(size), annotation->sizeOn(size)));
        painter.end();
    }
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    // A light zlib level: a 300 dpi page encodes several times faster for a slightly larger
    // file.
    if (!page.save(&out, "PNG", 80) || png.isEmpty()) {
        return std::nullopt;
    }
    return png;
}

QCoro::Task<std::optional<QByteArray>>
renderPageToPng(QString localPath, int pageIndex, std::optional<SignatureAnnotation> annotation) {
    // The loader's first call logs and may load the plug-in: on this thread, not the worker's.
    loadPdfRasterizer();
    // Captures copies, so the worker does not depend on this coroutine's parameters; the
    // signature's QImage shares its pixels rather than duplicating them.
    std::function<std::optional<QByteArray>()> work = [localPath, pageIndex, annotation] {
        return renderPageToPngNow(localPath, pageIndex, annotation);
    };
    QCoro::Task<std::optional<QByteArray>> rendering =
        runInBackground<std::optional<QByteArray>>(std::move(work));
    std::optional<QByteArray> png = co_await rendering;
    co_return png;
}
