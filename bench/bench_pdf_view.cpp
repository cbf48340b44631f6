// The PDF reader on a 250-page document of mixed page sizes: the time from creating the view
// to its first painted page (goal under 250 ms), and one frame of the scrolled column with
// three visible pages and the thumbnail rail (goal under 4 ms). Run with taskset -c 14.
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
    return 0;
}
