/*
 * Resolves the signer entry from the same plug-in file as the rasteriser and opens PDF bytes
 * through it. The lookup runs once per process and a null result is kept too, so each later open
 * throws without another attempt to load.
 */
#include "features/document/data/pdf/pdf_rasterizer_loader.h"
#include "features/document/data/pdf/pdf_signer.h"

#include "core/logging/dev_log.h"

#include <QLibrary>

PdfSignerEntry loadPdfSigner() {
    static const PdfSignerEntry entry = []() -> PdfSignerEntry {
        QString path = qEnvironmentVariable("VELMORA_DOCUMENTS_PLUGIN");
        if (path.isEmpty()) {
            path = defaultDocumentsPluginPath();
        }
        // Never unloaded, as for the rasteriser.
        QLibrary library(path);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load()) {
            devLog(QStringLiteral("document plug-in not loaded: ") + library.errorString() +
                       QStringLiteral(" — PDFs cannot be signed"),
                   QStringLiteral("SignedPdfBuilder"));
            return nullptr;
        }
        auto found = reinterpret_cast<PdfSignerEntry>(library.resolve(VELMORA_PDF_SIGNER_ENTRY));
        if (!found) {
            devLog(QStringLiteral("document plug-in has no signer: ") + library.fileName(),
                   QStringLiteral("SignedPdfBuilder"));
        }
        return found;
    }();
    return entry;
}

std::unique_ptr<PdfSignerDocument> openPdfForSigning(const QByteArray& bytes) {
    const PdfSignerEntry entry = loadPdfSigner();
    if (!entry) {
        throw PdfSignerError("the document plug-in is not available");
    }
    // The entry hands back a bare pointer made with new; wrapping it at once makes the caller its
    // owner. A PdfSignerError thrown by the entry passes through unchanged.
    return std::unique_ptr<PdfSignerDocument>(entry(bytes));
}
