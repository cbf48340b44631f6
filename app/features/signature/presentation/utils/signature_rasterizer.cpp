/*
 * Turns a capture layer into PNG bytes by rendering its child widgets into a transparent image. A
 * missing widget, one of another class, an exception while drawing and an empty encode each end in
 * a log line and a Failure.
 */
#include "features/signature/presentation/utils/signature_rasterizer.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace {

const char kNotRendered[] = "Signature preview could not be rendered";

void logRasterizer(const QString& line) {
    devLogAs<SignatureRasterizer>(line);
}

} // namespace

Result<QByteArray> rasterizeSignature(const QPointer<QWidget>& key) {
    QWidget* target = key.data();
    if (!target) {
        logRasterizer(QStringLiteral("boundary not mounted — nothing to render"));
        return Failure{QStringLiteral("Signature preview is not on screen")};
    }
    if (!qobject_cast<SignatureCaptureLayer*>(target)) {
        logRasterizer(QStringLiteral("expected a capture layer, found ") +
                      QString::fromLatin1(target->metaObject()->className()));
        return Failure{QString::fromLatin1(kNotRendered)};
    }
    try {
        const QSize logical = target->size();
        // A layer of 320 by 100 gives an image of 960 by 300; the ratio set on it lets the painter
        // go on working in logical pixels.
        QImage image(logical * SignatureRasterizer::pixelRatio,
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(SignatureRasterizer::pixelRatio);
        // A new QImage holds undefined pixels until it is filled.
        image.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image is encoded.
            QPainter painter(&image);
            // DrawChildren without DrawWindowBackground leaves the layer's own background out,
            // which keeps the uncovered parts transparent.
            target->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        // zlib's fastest level: the trim decodes it again at once.
        writer.setQuality(80);
        writer.write(image);
        if (bytes.isEmpty()) {
            logRasterizer(QStringLiteral("PNG encode produced no bytes"));
            return Failure{QString::fromLatin1(kNotRendered)};
        }
        return Success<QByteArray>{std::move(bytes)};
    } catch (...) {
        logRasterizer(QStringLiteral("signature render failed: ") +
                      exceptionText(std::current_exception()));
        return Failure{QString::fromLatin1(kNotRendered)};
    }
}
