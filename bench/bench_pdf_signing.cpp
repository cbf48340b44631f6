// Signing PDFs. buildSignedPdf on a 30 MB, 250-page PDF (goal under 1.5 s on one core, peak
// memory under 3 × the input) and on a 2-page one (goal under 60 ms); renderPageToPng of an A4
// page at about 300 dpi (goal under 500 ms); and a drag of a placed signature: one move event
// with the repaint it causes (goal: a frame under 3 ms, one page sheet repainted per move).
// Run with taskset -c 14.
#include "features/document/data/pdf/pdf_page_raster.h"
#include "features/document/presentation/providers/signature_notifier.h"
#include "features/document/presentation/utils/page_png_exporter.h"
#include "features/document/presentation/utils/signed_pdf_builder.h"
#include "features/document/presentation/widgets/pdf_document_view.h"
#include "features/document/presentation/widgets/signature_overlay.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Pages that each carry a photo-like picture that does not compress, so the file reaches
// about 120 KB a page.
QByteArray bulkyPdf(int pages) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one point, so the positions below are in points.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    QRandomGenerator random(7);
    for (int i = 0; i < pages; ++i) {
        // The painter already opened the first page, so a new one is started only from the second
        // on.
        if (i > 0) {
            writer.newPage();
        }
        QImage noise(340, 340, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x) {
                // This format expects the top byte of every pixel to be 0xFF, so the random value
                // has it forced on.
                line[x] = random.generate() | 0xFF000000u;
            }
        }
        painter.drawImage(QRectF(56, 300, 400, 400), noise);
        painter.drawText(QPointF(56, 80),
                         QStringLiteral("Page %1 of the delivery file").arg(i + 1));
    }
    // Ending the painter finishes the PDF; the bytes are not a complete file before that.
    painter.end();
    return bytes;
}

QByteArray signaturePng() {
    QImage image(960, 320, QImage::Format_ARGB32);
    // The ground stays transparent and PNG keeps the alpha, so the page shows through around the
    // strokes.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1D, 0x2A, 0xA6), 12));
    painter.drawLine(40, 260, 920, 240);
    painter.drawEllipse(QRectF(80, 40, 300, 180));
    painter.end();
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return png;
}

// Returns the number after a field of the process status, in kB, or -1 when the field is not
// found. The name has to include its colon; for "VmRSS:   1234 kB" the conversion skips the
// spaces, stops at the unit and gives 1234.
long kilobytesOf(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stol(line.substr(std::string(field).size()));
        }
    }
    return -1;
}

// On Linux, writing 5 here sets the peak resident size back to the current one. Without it a run
// would report the peak of earlier work, such as building the input. The temporary stream closes
// at the end of the statement, so the reset is done on return.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Takes a copy, so the caller's list keeps its order. The list must not be empty; with an even
// count it gives the upper of the two middle values, index 100 of 200.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QByteArray png = signaturePng();

    for (const int pages : {250, 2}) {
        const QByteArray input = pages == 2 ? bulkyPdf(2) : bulkyPdf(pages);
        std::vector<double> times;
        long peakOver = 0;
        // Odd counts, so the median is the time of one real run; the large file gets fewer because
        // each takes longer.
        for (int run = 0; run < (pages == 2 ? 21 : 3); ++run) {
            // The last page is signed, counted from zero. The byte arrays share their data with
            // the originals, so the request does not add a second copy of the input.
            const SignedPdfRequest request{input, png, pages - 1, 0.55, 0.7, 0.3, 3.0};
            resetPeakMemory();
            // Read after the reset and before the work, so that the peak minus this value is what
            // signing needed on top of the input already in memory.
            const long before = kilobytesOf("VmRSS:");
            QElapsedTimer timer;
            timer.start();
            const std::optional<QByteArray> signedPdf = buildSignedPdf(request);
            times.push_back(timer.nsecsElapsed() / 1e6);
            peakOver = std::max(peakOver, kilobytesOf("VmHWM:") - before);
            // A result shorter than its input counts as failed too, and the program ends with exit
            // code 1.
            if (!signedPdf || signedPdf->size() < input.size()) {
                std::printf("signing failed\n");
                return 1;
            }
        }
        // Memory is in kB and the input in bytes, hence the two conversions: 61,440 kB over a
        // 31,457,280-byte input prints as 60.0 MB and 2.00 ×.
        std::printf("buildSignedPdf, %d pages, %.1f MB: median %.1f ms; peak memory above the "
                    "input's %.1f MB: %.1f MB (%.2f × the input)\n",
                    pages, input.size() / 1048576.0, median(times), input.size() / 1048576.0,
                    peakOver / 1024.0, peakOver * 1024.0 / input.size());
        std::fflush(stdout);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contract.pdf"));
    {
        // The inner scope closes the file, which flushes it, before anything opens it by path.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bulkyPdf(3));
    }
    std::vector<double> renders;
    // The picture is decoded once here, so the render times leave that out.
    const SignatureAnnotation annotation{0, QPointF(0.55, 0.7), 0.3, 3.0,
                                         QImage::fromData(png, "PNG")};
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        const std::optional<QByteArray> page = renderPageToPngNow(path, 0, annotation);
        renders.push_back(timer.nsecsElapsed() / 1e6);
        if (!page) {
            std::printf("export failed\n");
            return 1;
        }
    }
    std::printf("renderPageToPng, A4 at %.0f dpi with the signature: median %.1f ms\n",
                PagePngExporter::dpi, median(renders));
    std::fflush(stdout);

    // A drag: each move event moves the signature, the overlay follows and the page column
    // repaints what the overlay uncovered.
    ProviderContainer container;
    // The callback does nothing; holding the subscription keeps a listener on the signature state
    // until main ends.
    ProviderSubscription keep = container.listen(signatureProvider, [](const SignatureState&) {});
    PdfDocumentView view(container, {path, QStringLiteral("contract.pdf"), true, {}, false});
    view.resize(1280, 900);
    view.show();
    // The column may not exist yet, so it is tested first; after that the wait is for the first
    // page's picture. Only then may the column be used below.
    while (!view.column() || view.raster()->image(0).isNull()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    PdfPageColumn* column = view.column();
    const QSizeF page = column->metrics().pageSizeOf(0);
    // The moves further down dereference the placed signature, so this task has to finish first;
    // the settling loop runs the events for it.
    runTask(
        container.read(signatureProvider)
            .placeTemplate(
                0, page,
                [png]() -> QCoro::Task<Result<QByteArray>> { co_return Success<QByteArray>{png}; },
                QStringLiteral("bench")));
    column->verticalScrollBar()->setValue(int(page.height() * 0.5));
    // The pages drawn ahead arrive first: their repaints are not the drag's.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1500) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    // Count what the column paints per move.
    struct PaintCounter : QObject {
        int sheets = 0;
        int paints = 0;
        qreal area = 0;
        PdfPageColumn* column = nullptr;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                const QRect exposed = static_cast<QPaintEvent*>(event)->rect();
                const PdfPageMetrics m = column->metrics();
                const int top = column->verticalScrollBar()->value();
                ++paints;
                // The exposed rectangle is in viewport coordinates, so the scroll position is
                // added before asking for rows. A repaint reaching from row 0 into row 1 counts 1
                // - 0 + 1 = 2 sheets.
                sheets += m.rowAt(top + exposed.bottom()) - m.rowAt(top + exposed.top()) + 1;
                area += exposed.width() * exposed.height();
            }
            return false;
        }
    } counter;
    // Set before the filter goes in, because the filter uses the pointer at the first paint.
    counter.column = column;
    column->viewport()->installEventFilter(&counter);
    std::vector<double> frames;
    SignatureNotifier& notifier = container.read(signatureProvider);
    // The first moves make the overlay's scaled image; they are not counted.
    for (int i = 0; i < 5; ++i) {
        notifier.moveTo(notifier.state().placed->position + QPointF(0.001, 0), page);
        QApplication::processEvents();
    }
    // Clears what the warm-up moves painted, so the averages cover just the 200 timed moves.
    counter.paints = 0;
    counter.sheets = 0;
    for (int i = 0; i < 200; ++i) {
        const SignatureAnnotation& placed = *notifier.state().placed;
        // Positions are fractions of the page, so two pixels are divided by its width: 0.0025 on a
        // page 800 wide. Twenty moves go right and twenty back, so the signature swings over 40
        // pixels and ends each cycle where it began.
        const double dx = (i % 40 < 20 ? 2.0 : -2.0) / page.width();
        QElapsedTimer timer;
        timer.start();
        notifier.moveTo(placed.position + QPointF(dx, 0), page);
        // The window paints what the move left dirty, as after a real pointer event.
        QApplication::processEvents();
        frames.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    // With 200 frames the percentile is index 198, the second slowest. The divisors of 200 must
    // match the loop's count.
    std::printf("drag: median %.2f ms a move, 99th percentile %.2f ms, worst %.2f ms; per move "
                "%.2f paints of the column, %.2f page sheets\n",
                median(frames), sorted[sorted.size() * 99 / 100], sorted.back(),
                counter.paints / 200.0, counter.sheets / 200.0);
    return 0;
}
