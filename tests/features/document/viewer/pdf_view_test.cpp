/*
 * Tests PDF page layout as plain arithmetic and page rendering through the loaded rasterizer. The
 * layout tests build PdfPageMetrics values and convert between page fractions and content pixels
 * without any file. The raster tests open a file, ask for pages with want, and wait on signals,
 * since results arrive through the event loop. Each spy is attached before the call whose signal
 * it waits for; a signal emitted earlier would be missed.
 */
#include "features/document/data/pdf/pdf_page_raster.h"
#include "features/document/data/pdf/pdf_rasterizer_loader.h"
#include "features/document/presentation/widgets/pdf_page_metrics.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

TEST(PdfPageMetricsTest, RowsPagesAndPointsAtEachViewportAndZoom) {
    struct Case {
        qreal viewport;
        qreal zoom;
        qreal pageWidth;
    };
    // A4 portrait, a landscape page, a zero-size page (square).
    const QList<qreal> ratios = {595.0 / 842.0, 842.0 / 595.0, 0};
    // The width is the viewport less 32, held between 1 and 800, then times the zoom. 600 at 0.5
    // gives 568 × 0.5 = 284; 1400 hits the cap and gives 800 × 2 = 1600; 20 would go negative and
    // becomes 1.
    const Case cases[] = {
        {600, 0.5, 284}, {600, 2, 1136}, {1400, 0.5, 400}, {1400, 2, 1600}, {20, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2").arg(c.viewport).arg(c.zoom).toStdString());
        const PdfPageMetrics m{ratios, c.viewport, 800, c.zoom};
        EXPECT_DOUBLE_EQ(m.pageWidth(), c.pageWidth);
        // Page 2 has ratio 0, which would mean a division by zero, so it is laid out as a square.
        EXPECT_DOUBLE_EQ(m.pageHeight(2), c.pageWidth);
        EXPECT_NEAR(m.pageHeight(1), c.pageWidth * 595.0 / 842.0, 1e-9);
        // At width 284, page 0 is 284 × 842 / 595, about 401.9 high, so page 1 starts near 425.9.
        EXPECT_DOUBLE_EQ(m.offsetOf(1), m.pageHeight(0) + 24);
        // The content is never narrower than the viewport. A 600 viewport at zoom 2 gives 1136 +
        // 32 = 1168 and so scrolls sideways.
        EXPECT_DOUBLE_EQ(m.contentWidth(), std::max(c.viewport, c.pageWidth + 32));
        // The boundary 12 pixels below the top makes the next page current.
        EXPECT_EQ(m.pageAt(m.offsetOf(1) - 12), 1);
        EXPECT_EQ(m.pageAt(m.offsetOf(1) - 12.5), 0);
        // Positions past the end stay on the last page.
        EXPECT_EQ(m.pageAt(1e9), 2);
        for (int page = 0; page < 3; ++page) {
            // The two fractions differ, so swapped axes would not survive the round trip.
            const QPointF f(0.25, 0.75);
            const PdfPageMetrics::Located back = m.locate(m.pointIn(page, f));
            EXPECT_EQ(back.page, page);
            EXPECT_NEAR(back.fractions.x(), f.x(), 1e-9);
            EXPECT_NEAR(back.fractions.y(), f.y(), 1e-9);
        }
        // An index on either side of the range gives a default QSizeF and reads no ratio.
        EXPECT_EQ(m.pageSizeOf(-1), QSizeF());
        EXPECT_EQ(m.pageSizeOf(3), QSizeF());
    }
    // With no pages the answer is still 0. The extra parentheses keep the macro from splitting the
    // braces at their commas.
    EXPECT_EQ((PdfPageMetrics{{}, 600, 800, 1}).pageAt(100), 0);
}

TEST(PdfPageMetricsTest, AZoomAnchorKeepsTheFocalPointsPagePointInPlace) {
    const QList<qreal> ratios(40, 595.0 / 842.0);
    // Wider than the viewport on both sides of the step, so no offset clamps.
    const PdfPageMetrics before{ratios, 1000, 800, 1.6};
    // The page is 800 × 1.6 = 1280 wide before the step and 1600 after it, both beyond the 1000
    // viewport.
    const QPointF focal(300, 200);
    const QPointF scroll(200, before.offsetOf(7) + 90);
    // Scroll offset plus focal point is the content position under the focal point. Kept as a page
    // and fractions, it does not depend on the zoom.
    const PdfPageMetrics::Located at = before.locate(scroll + focal);
    const PdfPageMetrics after{ratios, 1000, 800, 2};
    const QPointF p = after.pointIn(at.page, at.fractions);
    // Offsets are whole pixels.
    const QPointF newScroll(std::round(p.x() - focal.x()), std::round(p.y() - focal.y()));
    const PdfPageMetrics::Located again = after.locate(newScroll + focal);
    EXPECT_EQ(again.page, at.page);
    // Fractions times the page size are pixels again. Rounding the offset moves it by at most half
    // a pixel, so the drift stays below one.
    EXPECT_LT(std::abs((again.fractions.x() - at.fractions.x()) * after.pageWidth()), 1.0);
    EXPECT_LT(std::abs((again.fractions.y() - at.fractions.y()) * after.pageHeight(at.page)), 1.0);
}

namespace {

QString writePdf(const QString& path, int pages) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one painter unit is one point, so the text starts an inch from the
    // origin on each axis.
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        // The writer already has its first page when painting begins. Calling newPage there too
        // would make the count one too high.
        if (i > 0) {
            writer.newPage();
        }
        painter.drawText(QPointF(72, 72), QStringLiteral("Page %1").arg(i + 1));
    }
    // Ending the painter completes the PDF on disk before the path is handed back.
    painter.end();
    return path;
}

} // namespace

TEST(PdfPageRasterTest, ScrollingAWholeDocumentStaysWithinTheBudget) {
    const PdfRasterizerLoad& load = loadPdfRasterizer();
    ASSERT_NE(load.entry, nullptr) << load.error.toStdString();
    QTemporaryDir dir;
    const QString path = writePdf(dir.filePath(QStringLiteral("long.pdf")), 250);
    // Each 400-pixel page is 400 × 566 × 4 bytes; room for about six.
    const qint64 budget = 6 * 400 * 566 * 4 + 1000;
    // The budget is 6 × 905600 + 1000 = 5434600 bytes, so a seventh page of that size does not
    // fit.
    PdfPageRaster raster(load.create(), budget);
    QSignalSpy opened(&raster, &PdfPageRaster::opened);
    raster.open(path);
    ASSERT_TRUE(opened.wait(5000));
    ASSERT_EQ(raster.pageCount(), 250);
    QSignalSpy ready(&raster, &PdfPageRaster::pageReady);
    for (int page = 0; page < 250; page += 2) {
        // Each window shares a page with the next one. The last asks for 248, 249 and 250, and 250
        // is past the final index, so want has to put up with it.
        raster.want({page, page + 1, page + 2}, 400);
        // The signal may be for another page of the window, so the image is looked up again after
        // each one.
        while (raster.image(page).isNull()) {
            ASSERT_TRUE(ready.wait(5000)) << page;
        }
        EXPECT_LE(raster.bytesHeld(), raster.budget());
    }
    // The check in the loop sees only the moments between steps; the peak also covers what was
    // held while pages were arriving.
    EXPECT_LE(raster.peakBytesHeld(), budget);
    // Page 0 was dropped long ago to make room. Asking for it again renders it anew, which makes
    // its count 2.
    EXPECT_TRUE(raster.image(0).isNull());
    raster.want({0}, 400);
    while (raster.image(0).isNull()) {
        ASSERT_TRUE(ready.wait(5000));
    }
    EXPECT_EQ(raster.renderCount(0), 2);
}

TEST(PdfPageRasterTest, AFileThatIsNotAPdfFails) {
    const PdfRasterizerLoad& load = loadPdfRasterizer();
    ASSERT_NE(load.entry, nullptr);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("not-a-pdf.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first line looks like a PDF, but only spaces follow, so the failure has to come from the
    // contents and not from the name or the header.
    file.write(QByteArray("%PDF-1.4\n") + QByteArray(4096, ' '));
    file.close();
    PdfPageRaster raster(load.create());
    QSignalSpy failed(&raster, &PdfPageRaster::failed);
    raster.open(file.fileName());
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_FALSE(raster.isOpen());
}

TEST(PdfPageRasterTest, AMissingPluginSaysWhy) {
    const PdfRasterizerLoad load = loadPdfRasterizerFrom(QStringLiteral("/nonexistent/plugin"));
    EXPECT_EQ(load.entry, nullptr);
    EXPECT_TRUE(load.error.startsWith(QStringLiteral("document plug-in not loaded: ")));
}
