// Qt PDF behind PdfRasterizer. The document is created and used on the caller's thread
// (the page view's raster thread), never shared between threads.
#include "features/document/data/pdf/pdf_rasterizer.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>

#include <memory>

namespace {

// Holds at most one open document: open() replaces the last one, and render() gives null images
// while there is none.
class QtPdfRasterizer final : public PdfRasterizer {
public:
    Opened open(const QString& path) override {
        Opened opened;
        document_ = std::make_unique<QPdfDocument>();
        const QPdfDocument::Error error = document_->load(path);
        if (error != QPdfDocument::Error::None) {
            opened.error = errorText(error);
            // Dropping the document that failed to load makes a later render() return a null
            // image.
            document_.reset();
            return opened;
        }
        const int count = document_->pageCount();
        opened.pageSizes.reserve(count);
        for (int i = 0; i < count; ++i) {
            // Appended in page order, so the list index is the page number render() takes.
            opened.pageSizes.append(document_->pagePointSize(i));
        }
        return opened;
    }

    QImage render(int page, const QSize& pixels) override {
        // isEmpty() holds when either side is zero or less, so 0 × 800 is refused as well.
        if (!document_ || page < 0 || page >= document_->pageCount() || pixels.isEmpty()) {
            return {};
        }
        QImage image = document_->render(page, pixels);
        if (image.isNull()) {
            return image;
        }
        // Pages without a background of their own are transparent; the sheet is white.
        QImage sheet(image.size(), QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the fill must come before the page is painted over
        // it.
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        painter.drawImage(0, 0, image);
        painter.end();
        return sheet;
    }

private:
    static QString errorText(QPdfDocument::Error error) {
        switch (error) {
        case QPdfDocument::Error::FileNotFound:
            return QStringLiteral("file not found");
        case QPdfDocument::Error::InvalidFileFormat:
            return QStringLiteral("not a PDF file");
        case QPdfDocument::Error::IncorrectPassword:
            return QStringLiteral("password protected");
        case QPdfDocument::Error::UnsupportedSecurityScheme:
            return QStringLiteral("unsupported security scheme");
        // These share the general message below; with no default label, the compiler can warn when
        // the enum gains a value.
        case QPdfDocument::Error::DataNotYetAvailable:
        case QPdfDocument::Error::Unknown:
        case QPdfDocument::Error::None:
            break;
        }
        return QStringLiteral("the file could not be opened");
    }

    std::unique_ptr<QPdfDocument> document_;
};

} // namespace

// C linkage keeps the symbol name plain, so resolving it by string works. The caller owns the
// result.
extern "C" Q_DECL_EXPORT PdfRasterizer* velmoraPdfRasterizer() {
    return new QtPdfRasterizer;
}
