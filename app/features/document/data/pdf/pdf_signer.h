#pragma once

#include <QByteArray>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <stdexcept>

// An open PDF that can take a page of another PDF drawn onto one of its pages and be saved
// again. Made by the document plug-in (PoDoFo); one instance serves one thread. Every call
// that cannot be done throws PdfSignerError; releasing is destroying.
class PdfSignerDocument {
public:
    virtual ~PdfSignerDocument() = default;

    virtual int pageCount() const = 0;
    // The page as a reader shows it, in points: its crop box with the page's rotation
    // applied (a /Rotate 90 A4 page is 842 × 595).
    virtual QSizeF drawableSize(int page) const = 0;
    // Draws the first page of `overlay` as a form on `page`, on top of what the page shows:
    // its top-left corner at `origin` and stretched to `size`, both in points of the page as
    // shown (top-left origin, y downwards), upright as shown whatever the page's rotation.
    virtual void drawPageOf(int page, const PdfSignerDocument& overlay, QPointF origin,
                            QSizeF size) = 0;
    virtual QByteArray save() = 0;
};

class PdfSignerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The plug-in's entry: opens PDF bytes; throws PdfSignerError when they cannot be read.
using PdfSignerEntry = PdfSignerDocument* (*)(const QByteArray& bytes);
#define VELMORA_PDF_SIGNER_ENTRY "velmoraPdfSignerOpen"

// Loads the document plug-in's signer on the first call (as loadPdfRasterizer does); null
// when the plug-in cannot be loaded (logged once).
PdfSignerEntry loadPdfSigner();

// Opens `bytes` with the plug-in's signer; throws PdfSignerError when there is none.
std::unique_ptr<PdfSignerDocument> openPdfForSigning(const QByteArray& bytes);
