/*
 * Draws a signature image onto one page of a PDF and returns the bytes of the new document.
 * buildSignedPdf opens the request's document, turns the page fractions into a position and size,
 * has signatureOverlayPdf make a one-page PDF of the PNG in that size, and draws that page over
 * the target. An undecodable PNG or an empty area throws PdfSignerError, while a page index
 * outside the document gives no value.
 */
#include "features/document/presentation/utils/signed_pdf_builder.h"

#include "core/logging/dev_log.h"
#include "features/document/data/pdf/pdf_signer.h"
#include "features/document/presentation/providers/signature_notifier.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

const QString kLogName = QStringLiteral("SignedPdfBuilder");

} // namespace

SignedPdfRequest signedPdfRequest(const SignatureAnnotation& annotation, QByteArray documentBytes,
                                  QByteArray signaturePng) {
    return {std::move(documentBytes), std::move(signaturePng), annotation.pageIndex,
            annotation.position.x(),  annotation.position.y(), annotation.widthFraction,
            annotation.aspectRatio};
}

QByteArray signatureOverlayPdf(const QByteArray& png, double width, double height) {
    const QImage image = QImage::fromData(png, "PNG");
    // fromData reports bad bytes only through a null image, so this check stops them before an
    // empty page could be written.
    if (image.isNull()) {
        throw PdfSignerError("the signature PNG does not decode");
    }
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        // The writer has its own scope so that it is finished and destroyed before the bytes are
        // returned.
        QPdfWriter writer(&out);
        // Points as the painter's unit; the page keeps the fractional size the form is
        // stretched to anyway.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Point),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Point));
        QPainter painter(&writer);
        const QRectF page(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(page, image);
        painter.end();
    }
    return bytes;
}

std::optional<QByteArray> buildSignedPdf(const SignedPdfRequest& request) {
    std::unique_ptr<PdfSignerDocument> document = openPdfForSigning(request.documentBytes);
    const int count = document->pageCount();
    // With 3 pages, indexes 0 to 2 pass and 3 ends here, before the signature is decoded.
    if (request.pageIndex < 0 || request.pageIndex >= count) {
        devLog(QStringLiteral("page %1 past the end of a %2-page document")
                   .arg(request.pageIndex)
                   .arg(count),
               kLogName);
        return std::nullopt;
    }
    const QSizeF page = document->drawableSize(request.pageIndex);
    const double w = request.widthFraction * page.width();
    // A ratio of zero or less becomes height 0 and ends in the throw below. On a page 600 wide,
    // fraction 0.25 and ratio 3 give w = 150 and h = 50.
    const double h = request.aspectRatio > 0 ? w / request.aspectRatio : 0;
    const QPointF origin(request.positionX * page.width(), request.positionY * page.height());
    // Negated comparisons also catch NaN, which a plain "w <= 0" would let through.
    if (!(w > 0) || !(h > 0)) {
        throw PdfSignerError("the signature has no area");
    }
    std::unique_ptr<PdfSignerDocument> overlay =
        openPdfForSigning(signatureOverlayPdf(request.signaturePng, w, h));
    document->drawPageOf(request.pageIndex, *overlay, origin, QSizeF(w, h));
    QByteArray saved = document->save();
    devLog(QStringLiteral("signed page %1: %2 B in, %3 B out")
               .arg(request.pageIndex)
               .arg(request.documentBytes.size())
               .arg(saved.size()),
           kLogName);
    // Both documents are released as their owners go, also when a step throws.
    return saved;
}
