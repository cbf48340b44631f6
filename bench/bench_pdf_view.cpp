// The PDF reader on a 250-page document of mixed page sizes: the time from creating the view
// to its first painted page (goal under 250 ms), one frame of the scrolled column with three
// visible pages and the thumbnail rail (goal under 4 ms), and the first paint after a zoom
// step, drawn from the images already held (goal: at once, no page waiting for the
// rasteriser). Run with taskset -c 14.
#include "features/document/data/pdf/pdf_page_raster.h"
#include "features/document/presentation/providers/document_zoom_notifier.h"
#include "features/document/presentation/providers/pdf_viewer_notifier.h"
#include "features/document/presentation/widgets/pdf_document_view.h"
#include "features/document/presentation/widgets/pdf_page_thumbnail_rail.h"

#include "framework/state/provider_container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void writeManual(const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int i = 0; i < 250; ++i) {
        if (i > 0) {
            writer.setPageSize(QPageSize(i % 25 == 24
                                             ? QPageSize(QSizeF(842, 595), QPageSize::Point)
                                         : i % 2 ? QPageSize(QPageSize::Letter)
                                                 : QPageSize(QPageSize::A4)));
            writer.newPage();
        }
        painter.setFont(QFont(QStringLiteral("Sans"), 14));
        for (int line = 0; line < 40; ++line) {
            painter.drawText(QPointF(56, 80 + line * 16),
                             QStringLiteral("Page %1, line %2 of the warehouse manual")
                                 .arg(i + 1)
                                 .arg(line + 1));
        }
        painter.drawRect(QRectF(56, 720, 480, 60));
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("manual.pdf"));
    writeManual(path);

    std::vector<double> opens;
    for (int run = 0; run < 5; ++run) {
        ProviderContainer container;
        QElapsedTimer timer;
        timer.start();
        PdfDocumentView view(container, {path, QStringLiteral("manual.pdf"), true, {}, false});
        view.resize(1280, 800);
        view.show();
        while (!view.raster() || view.raster()->image(0).isNull()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        view.column()->viewport()->repaint();
        opens.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("open to first painted page: median %.1f ms over %zu runs\n", median(opens),
                opens.size());
    std::fflush(stdout);

    ProviderContainer container;
    PdfDocumentView view(container, {path, QStringLiteral("manual.pdf"), true,
                                     QStringLiteral("Aung Min Thu"), false});
    view.resize(1280, 900);
    view.show();
    while (!view.column()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    container.read(pdfViewerProvider).toggleRail();
    // At the smallest zoom a 900-pixel window shows the end of one page, the next one whole
    // and the start of a third.
    for (int i = 0; i < 4; ++i) {
        container.read(documentZoomProvider).zoomOut();
    }
    QApplication::processEvents();
    PdfPageColumn* column = view.column();
    const int top = int(column->metrics().offsetOf(2)) + column->metrics().pageHeight(2) - 80;
    column->verticalScrollBar()->setValue(top);
    QApplication::processEvents();
    // Let the visible pages arrive.
    for (int i = 0;
         i < 400 && (view.raster()->image(2).isNull() || view.raster()->image(3).isNull() ||
                     view.raster()->image(4).isNull());
         ++i) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    const int visible = column->metrics().rowAt(top + column->viewport()->height()) -
                        column->metrics().rowAt(top) + 1;
    std::printf("pages in view: %d at zoom %.2f\n", visible, column->zoom());
    QImage frame(column->viewport()->size(), QImage::Format_RGB32);
    QImage railFrame(view.rail()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> frames;
    std::vector<double> columnOnly;
    for (int i = 0; i < 200; ++i) {
        column->verticalScrollBar()->setValue(top + i % 40);
        QElapsedTimer timer;
        timer.start();
        {
            QPainter painter(&frame);
            column->paintSheets(painter, frame.rect());
        }
        columnOnly.push_back(timer.nsecsElapsed() / 1e6);
        view.rail()->viewport()->render(&railFrame);
        frames.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("column alone: median %.2f ms (viewport %dx%d)\n", median(columnOnly),
                frame.width(), frame.height());
    std::printf("scroll frame (3 pages and the rail): median %.2f ms, worst %.2f ms\n",
                median(frames), *std::max_element(frames.begin(), frames.end()));
    std::fflush(stdout);

    // Zoom steps over the first pages, up to 200 % and back down to 50 %, the images of the
    // pages in view already held: each step's first paint must draw them, not placeholders.
    ProviderContainer zoomed;
    PdfDocumentView zoomView(
        zoomed, {path, QStringLiteral("manual.pdf"), true, QStringLiteral("Aung Min Thu"), false});
    zoomView.resize(1280, 900);
    zoomView.show();
    while (!zoomView.column()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    PdfPageColumn* zoomColumn = zoomView.column();
    PdfPageRaster* raster = zoomView.raster();
    const auto inView = [&] {
        const PdfPageMetrics m = zoomColumn->metrics();
        const int at = zoomColumn->verticalScrollBar()->value();
        return std::pair{m.rowAt(at), m.rowAt(at + zoomColumn->viewport()->height())};
    };
    const auto held = [&] {
        const auto [first, last] = inView();
        for (int page = std::max(0, first - 1); page <= last + 1; ++page) {
            if (raster->image(page).isNull()) {
                return false;
            }
        }
        return true;
    };
    // The pages around the top, at every zoom the steps reach, before the timing starts.
    auto& zoom = zoomed.read(documentZoomProvider);
    for (int i = 0; i < 4; ++i) {
        zoom.zoomOut();
    }
    QApplication::processEvents();
    for (int i = 0; i < 400 && !held(); ++i) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    int renders = 0;
    for (int page = 0; page < raster->pageCount(); ++page) {
        renders += raster->renderCount(page);
    }
    std::vector<double> steps;
    std::vector<double> sharpPerPage;
    int placeholders = 0;
    int shownPages = 0;
    for (int round = 0; round < 6; ++round) {
        for (int step = 0; step < 14; ++step) {
            QElapsedTimer timer;
            timer.start();
            step < 7 ? zoom.zoomIn() : zoom.zoomOut();
            zoomColumn->viewport()->repaint();
            steps.push_back(timer.nsecsElapsed() / 1e6);
            const auto [first, last] = inView();
            for (int page = first; page <= last; ++page) {
                ++shownPages;
                placeholders += raster->image(page).isNull();
            }
            // The sharp copies, one per turn of the event loop.
            while (zoomColumn->isSharpening()) {
                QApplication::processEvents();
            }
            sharpPerPage.push_back(timer.nsecsElapsed() / 1e6 / (last - first + 1));
            // Pages that came into view arrive before the next step.
            for (int i = 0; i < 400 && !held(); ++i) {
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            }
            while (zoomColumn->isSharpening()) {
                QApplication::processEvents();
            }
        }
    }
    int rendersAfter = 0;
    for (int page = 0; page < raster->pageCount(); ++page) {
        rendersAfter += raster->renderCount(page);
    }
    std::printf("zoom step to its first paint: median %.2f ms, worst %.2f ms over %zu steps "
                "(50 %% to 200 %% and back)\n",
                median(steps), *std::max_element(steps.begin(), steps.end()), steps.size());
    std::printf("  sharp copies in place: median %.2f ms, worst %.2f ms per visible page\n",
                median(sharpPerPage), *std::max_element(sharpPerPage.begin(), sharpPerPage.end()));
    std::printf("  pages painted from held images: %d of %d; pages drawn again by the "
                "rasteriser meanwhile: %d\n",
                shownPages - placeholders, shownPages, rendersAfter - renders);
    return 0;
}
