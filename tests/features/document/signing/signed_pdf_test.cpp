/*
 * Stamps a two-colour signature onto hand-made PDFs and checks the result from several sides:
 * PoDoFo reads back the content streams, Poppler the text and page count, and the app's rasterizer
 * supplies pixels in which the red and blue halves are located. The expected place is worked out
 * as fractions of the page from its top left corner and scaled to pixels, so a geometry error
 * shows as shifted colour bounds. Further tests cover input that yields no signed bytes, the base
 * name of an exported image, and page export to PNG with and without a signature.
 */
#include "hand_pdf.h"

#include "dev_log_capture.h"
#include "features/document/data/pdf/pdf_rasterizer_loader.h"
#include "features/document/data/pdf/pdf_signer.h"
#include "features/document/presentation/providers/signature_notifier.h"
#include "features/document/presentation/utils/page_png_exporter.h"
#include "features/document/presentation/utils/signed_pdf_builder.h"
#include "features/document/presentation/widgets/pdf_document_view.h"

#include "framework/async/coro.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <podofo/podofo.h>
#include <poppler-qt6.h>

#include <cmath>
#include <memory>

namespace {

// The file is truncated if the name already exists, and closed before the path is returned, so a
// reader that opens it next finds the bytes flushed. The path stays usable only while `dir` is
// alive.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    return path;
}

// Every page's content streams, unfiltered, as PoDoFo reads them.
QList<QByteArray> contentStreams(const QByteArray& pdf) {
    PoDoFo::PdfMemDocument document;
    document.LoadFromBuffer(pdf.constData(), long(pdf.size()));
    QList<QByteArray> pages;
    for (int i = 0; i < document.GetPageCount(); ++i) {
        PoDoFo::PdfObject* contents = document.GetPage(i)->GetContents();
        QByteArray joined;
        const auto append = [&](PoDoFo::PdfObject* stream) {
            char* data = nullptr;
            PoDoFo::pdf_long length = 0;
            // PoDoFo allocates this buffer and hands it over, so it is copied into the QByteArray
            // and then released with podofo_free, PoDoFo's counterpart to its own allocator.
            stream->GetStream()->GetFilteredCopy(&data, &length);
            // The separator is four bytes long. The stamp test relies on that length when it cuts
            // the tail off with chopped(4), so the two must change together.
            joined += QByteArray(data, qsizetype(length)) + "\n--\n";
            PoDoFo::podofo_free(data);
        };
        // A page's contents may be one stream or an array of references to several. References
        // have to be looked up in the document before their streams can be read.
        if (contents->IsArray()) {
            for (const PoDoFo::PdfObject& item : contents->GetArray()) {
                append(document.GetObjects().GetObject(item.GetReference()));
            }
        } else {
            append(contents);
        }
        pages.append(joined);
    }
    return pages;
}

// Failures come back as marker strings instead of an empty one, so a page that cannot be read is
// not mistaken for a page without text. The null rectangle asks Poppler for the text of the whole
// page.
QString pageText(const QByteArray& pdf, int page) {
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document) {
        return QStringLiteral("<unreadable>");
    }
    std::unique_ptr<Poppler::Page> p = document->page(page);
    return p ? p->text(QRectF()).trimmed() : QStringLiteral("<no page>");
}

// Gives -1 for bytes Poppler cannot load, a value that cannot equal a real page count.
int pageCount(const QByteArray& pdf) {
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    return document ? document->numPages() : -1;
}

// The page as the viewer draws it, `scale` pixels per point.
QImage rasterise(const QTemporaryDir& dir, const QByteArray& pdf, int page, double scale,
                 QSizeF* points) {
    // Each call overwrites the same signed.pdf in `dir`. A failed open or a page past the end
    // returns a null image and leaves `points` unwritten, so callers check the image before using
    // the size.
    std::unique_ptr<PdfRasterizer> rasterizer = loadPdfRasterizer().create();
    const PdfRasterizer::Opened opened =
        rasterizer->open(writeFile(dir, QStringLiteral("signed.pdf"), pdf));
    if (!opened.error.isEmpty() || page >= opened.pageSizes.size()) {
        return {};
    }
    *points = opened.pageSizes.at(page);
    // The target size is rounded to whole pixels: an A4 page of 595 × 842 points at scale 4 is
    // rendered at 2380 × 3368.
    return rasterizer->render(page, (*points * scale).toSize())
        .convertToFormat(QImage::Format_ARGB32);
}

// Compares the four edges one by one, so a failure names the edge that moved. The emptiness check
// ends this helper but not the calling test.
void expectNear(const QRect& found, const QRectF& expected, const char* what,
                double tolerance = 2) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(found.isEmpty());
    EXPECT_NEAR(found.left(), expected.left(), tolerance);
    EXPECT_NEAR(found.top(), expected.top(), tolerance);
    // QRect's right and bottom are the last pixels inside, while QRectF's are the outer edges. A
    // rectangle 357 pixels wide starting at 0 has right() 356, hence the added 1 here and for the
    // bottom.
    EXPECT_NEAR(found.right() + 1, expected.right(), tolerance);
    EXPECT_NEAR(found.bottom() + 1, expected.bottom(), tolerance);
}

} // namespace

TEST(SignedPdfTest, TheStampLandsWherePlacedAndUprightOnEveryKindOfPage) {
    ASSERT_NE(loadPdfSigner(), nullptr);
    // `page` counts from zero. `position` is the stamp's top left corner and `width` its width,
    // both as fractions of the shown page.
    struct Case {
        const char* name;
        QList<HandPage> pages;
        int page;
        QPointF position;
        double width;
    };
    const HandPage a4;
    HandPage letter;
    letter.mediaBox = QRectF(0, 0, 612, 792);
    const auto turned = [](int degrees) {
        HandPage p;
        p.rotate = degrees;
        return p;
    };
    // The crop box spans x 50 to 650 and y 60 to 860 inside a 700 × 900 media box. The text is put
    // at (120, 760) so that it stays within the visible part.
    HandPage shifted;
    shifted.mediaBox = QRectF(0, 0, 700, 900);
    shifted.cropBox = QRectF(50, 60, 600, 800);
    shifted.textAt = QPointF(120, 760);
    // This media box runs from -100 to 495 across and from 200 to 1042 up, so a stamp placed as if
    // the page began at (0, 0) would land in the wrong spot.
    HandPage offsetMedia;
    offsetMedia.mediaBox = QRectF(-100, 200, 595, 842);
    offsetMedia.textAt = QPointF(-50, 900);
    const Case cases[] = {
        {"A4, the default place", {a4, a4}, 1, {0.55, 0.7}, 0.3},
        {"US Letter", {letter}, 0, {0.1, 0.05}, 0.4},
        {"/Rotate 90", {a4, turned(90)}, 1, {0.2, 0.3}, 0.3},
        {"/Rotate 180", {turned(180)}, 0, {0.6, 0.1}, 0.25},
        {"/Rotate 270", {turned(270), a4}, 0, {0.05, 0.6}, 0.35},
        {"a shifted crop box", {shifted, a4}, 0, {0.3, 0.4}, 0.3},
        {"a media box away from the origin", {offsetMedia}, 0, {0.5, 0.5}, 0.3},
    };
    const QImage signature = twoColourSignature();
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray input = handPdf(c.pages);
        // The closing 3.0 is the signature's width divided by its height, which is why the
        // expected stamp below is w / 3 high.
        const SignedPdfRequest request{input,          pngOf(signature), c.page, c.position.x(),
                                       c.position.y(), c.width,          3.0};
        const std::optional<QByteArray> output = buildSignedPdf(request);
        ASSERT_TRUE(output.has_value());
        EXPECT_EQ(pageCount(*output), c.pages.size());
        // Both files are read through the same helper, so other pages can be compared byte for
        // byte and the stamped page can be searched for its former content.
        const QList<QByteArray> before = contentStreams(input);
        const QList<QByteArray> after = contentStreams(*output);
        ASSERT_EQ(after.size(), before.size());
        for (int i = 0; i < before.size(); ++i) {
            if (i == c.page) {
                // The page's own content is kept inside the wrapping, untouched.
                EXPECT_TRUE(after.at(i).contains(before.at(i).chopped(4)));
            } else {
                EXPECT_EQ(after.at(i), before.at(i)) << "page " << i;
            }
        }
        EXPECT_EQ(pageText(*output, c.page), pageText(input, c.page));
        // The shifted crop box still enters this branch, because its media box starts at the
        // origin. Comparing with the literal text also rules out two equal marker strings from
        // pageText.
        if (c.pages.at(c.page).rotate == 0 && c.pages.at(c.page).mediaBox.topLeft().isNull()) {
            // (poppler reads no text from these hand-made turned or shifted pages at all.)
            EXPECT_EQ(pageText(*output, c.page), QString::fromLatin1(c.pages.at(c.page).text));
        }

        const double scale = 2;
        QSizeF points;
        const QImage page = rasterise(dir, *output, c.page, scale, &points);
        ASSERT_FALSE(page.isNull());
        const double w = c.width * points.width();
        // For the first case the page is 595 × 842 points at 2 pixels per point, so the stamp is
        // expected at (654.5, 1178.8) and measures 357 × 119 pixels.
        const QRectF stamp(c.position.x() * points.width() * scale,
                           c.position.y() * points.height() * scale, w * scale, w / 3 * scale);
        const QRect red = pixelsWhere(page, isRed);
        const QRect blue = pixelsWhere(page, isBlue);
        // The union gives the outer bounds of the stamp. The separate checks that follow would
        // catch a mirrored or turned stamp that fills the same rectangle.
        expectNear(red.united(blue), stamp, "the stamp's opaque pixels");
        // Red is the left half: the stamp reads left to right on the page as shown. The seam
        // between the halves is smoothed a little by the scaling.
        expectNear(red, QRectF(stamp.topLeft(), QSizeF(stamp.width() / 2, stamp.height())), "red",
                   3);
        expectNear(blue, QRectF(stamp.center().x(), stamp.top(), stamp.width() / 2, stamp.height()),
                   "blue", 3);
    }
}

// The expected rectangle is written out in points instead of being derived from the fractions,
// which pins the actual numbers. At 4 pixels per point the default tolerance of 2 pixels is half a
// point.
TEST(SignedPdfTest, TheDefaultPlaceOnA4IsThePointsOfTheSpecimen) {
    // 0.3 of 595 wide at (0.55, 0.7): 178.5 × 59.5 at (327.25, 589.4) from the top left.
    const HandPage a4;
    const QByteArray input = handPdf({a4});
    const std::optional<QByteArray> output =
        buildSignedPdf({input, pngOf(twoColourSignature()), 0, 0.55, 0.7, 0.3, 3.0});
    ASSERT_TRUE(output);
    QTemporaryDir dir;
    QSizeF points;
    const QImage page = rasterise(dir, *output, 0, 4, &points);
    const QRect all = pixelsWhere(page, isRed).united(pixelsWhere(page, isBlue));
    expectNear(all, QRectF(327.25 * 4, 589.4 * 4, 178.5 * 4, 59.5 * 4), "stamp at 4 px per pt");
}

// Two kinds of refusal are kept apart: a page index past the end is logged and gives an empty
// optional, while unreadable bytes or an undrawable signature throw PdfSignerError.
TEST(SignedPdfTest, FilesThatCannotBeSignedGiveNoBytes) {
    DevLogCapture log;
    const QByteArray twoPages = handPdf({HandPage{}, HandPage{}});
    const QByteArray png = pngOf(twoColourSignature());
    // Page 3 of 2: logged, no bytes.
    EXPECT_FALSE(buildSignedPdf({twoPages, png, 2, 0.5, 0.5, 0.3, 3}).has_value());
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("SignedPdfBuilder: page 2 past the end of a 2-page document")));
    struct Bad {
        const char* name;
        QByteArray bytes;
    };
    // The copy detaches on the first change, so `twoPages` stays intact for the later cases. Both
    // replacements keep the length, leaving byte offsets as they were, and the first also alters
    // the word inside "startxref".
    QByteArray brokenXref = twoPages;
    brokenXref.replace("xref", "xtra");
    brokenXref.replace("/Root", "/Ruut");
    const Bad bad[] = {
        {"not a PDF", QByteArray("hello")},
        {"no cross-reference table and no root", brokenXref},
        {"cut short", twoPages.left(40)},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_THROW(buildSignedPdf({b.bytes, png, 0, 0.5, 0.5, 0.3, 3}), PdfSignerError);
    }
    // A signature of no height has nothing to draw.
    EXPECT_THROW(buildSignedPdf({twoPages, png, 0, 0.5, 0.5, 0.3, 0}), PdfSignerError);
}

// Just the last extension is dropped, and a dot at the very start does not begin one. A missing or
// empty name falls back to "document".
TEST(PagePngExportTest, BaseNamesOfTheExportedFile) {
    const struct {
        std::optional<QString> name;
        QString base;
    } cases[] = {
        {QStringLiteral("contract.final.pdf"), QStringLiteral("contract.final")},
        {QStringLiteral(".pdf"), QStringLiteral(".pdf")},
        {QStringLiteral(".hidden"), QStringLiteral(".hidden")},
        {QStringLiteral(""), QStringLiteral("document")},
        {std::nullopt, QStringLiteral("document")},
        {QStringLiteral("noext"), QStringLiteral("noext")},
        {QStringLiteral("report"), QStringLiteral("report")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PdfDocumentView::exportBaseName(c.name), c.base)
            << c.name.value_or(QStringLiteral("<none>")).toStdString();
    }
}

// PDF points are 1/72 inch, so the expected sizes correspond to 300 pixels per inch: 595 / 72 ×
// 300 is about 2479 and 842 / 72 × 300 about 3508, both within the tolerance of one pixel.
TEST(PagePngExportTest, AnA4PageIs2480WideAndHoldsTheSignature) {
    QTemporaryDir dir;
    const HandPage a4;
    HandPage letter;
    letter.mediaBox = QRectF(0, 0, 612, 792);
    const QString path = writeFile(dir, QStringLiteral("two.pdf"), handPdf({a4, letter}));
    SignatureAnnotation placed{0, QPointF(0.55, 0.7), 0.3, 3.0, twoColourSignature()};
    // The outer optional tells whether the task delivered a result, the inner one whether
    // rendering produced a PNG. Both are checked before the double dereference.
    const std::optional<std::optional<QByteArray>> png =
        runTask(renderPageToPng(path, 0, placed), 20000);
    ASSERT_TRUE(png && *png);
    const QImage image = QImage::fromData(**png, "PNG").convertToFormat(QImage::Format_ARGB32);
    EXPECT_NEAR(image.width(), 2480, 1);
    EXPECT_NEAR(image.height(), 3508, 1);
    const QRect all = pixelsWhere(image, isRed).united(pixelsWhere(image, isBlue));
    // The width of 744 is 0.3 of 2480, and 248 is a third of that.
    expectNear(all, QRectF(0.55 * image.width(), 0.7 * image.height(), 744, 248), "signature");

    // The Letter page unsigned: 2550 wide, no signature pixels.
    const std::optional<std::optional<QByteArray>> plain =
        runTask(renderPageToPng(path, 1, std::nullopt), 20000);
    ASSERT_TRUE(plain && *plain);
    const QImage page = QImage::fromData(**plain, "PNG").convertToFormat(QImage::Format_ARGB32);
    EXPECT_NEAR(page.width(), 2550, 1);
    EXPECT_TRUE(pixelsWhere(page, isRed).isEmpty());

    // The capture starts just before the failing render, which must report the bad index in the
    // log and return no image instead of throwing.
    DevLogCapture log;
    const std::optional<std::optional<QByteArray>> past =
        runTask(renderPageToPng(path, 5, std::nullopt), 20000);
    ASSERT_TRUE(past);
    EXPECT_FALSE(past->has_value());
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("PagePngExporter: no raster produced for page 5 — index past the end?")));
}
