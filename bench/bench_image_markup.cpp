// Image markup: locked-aspect crop steps per second; the export of one 4000 × 3000 JPEG
// with 50 strokes, 3 texts and 2 stickers and of one that is only rotated, from the call to
// the published list, with the longest UI-thread stall meanwhile (lateness of a 1 ms
// timer); and a frame of 200 strokes of 100 points on a 1280 × 800 surface.
// Goals: >= 20 million crop steps/s, export < 600 ms (rotated only < 350 ms) with no stall
// over 8 ms, a stroke frame < 4 ms. Run on one core: taskset -c 3 bench_image_markup.
#include "bench_photo.h"
#include "features/image_markup/domain/entities/markup_geometry.h"
#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/markup_painters.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Measures three parts of the image markup feature and prints each figure, most with a goal beside
// it; a missed goal is only visible in the text, as the exit code stays 0. main writes one photo
// to a temporary folder, and benchExport edits and exports it through the notifier while a timer
// watches the UI thread. The crop and stroke benchmarks call the geometry and painters directly.
// wavyStroke supplies repeatable strokes to both the export and the frame benchmark.
constexpr qint64 kMarkupAllowedStallMs = 8;

void benchCropSteps() {
    MarkupRect crop = fitAspect(4.0 / 3.0, 1.5);
    // Keep this below about 40 million: i * 53 in the loop is int arithmetic and would overflow
    // beyond that.
    const int calls = 20'000'000;
    QElapsedTimer timer;
    timer.start();
    double sink = 0;
    for (int i = 0; i < calls; ++i) {
        const auto handle = static_cast<CropHandle>(i & 7);
        // Gives steps from -0.01 to 0.01 without the cost of a random generator: i = 1 gives dx =
        // 0.006 and dy = 0.001.
        const double dx = ((i * 37) % 21 - 10) * 0.001;
        const double dy = ((i * 53) % 21 - 10) * 0.001;
        // Each result is the next call's input, so the calls form a chain and can't be computed
        // independently of each other.
        crop = resizeCrop(crop, QPointF(dx, dy), handle, 4.0 / 3.0, 1.5);
        sink += crop.left;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Printing a value that depends on sink keeps the compiler from dropping the loop as unused
    // work.
    std::printf("resizeCrop (locked 4:3): %.1f million calls/s (goal >= 20) [%g]\n",
                calls / seconds / 1e6, sink > 0 ? 1.0 : 0.0);
}

// Points are fractions of the image: x runs from 0.05 to 0.95 and y stays within 0.07 to 0.89. The
// index picks one of 20 heights, the hue and the phase of the wave, so strokes 0 and 20 share a
// height but differ in colour and shape.
ImageMarkupStroke wavyStroke(int index, int points) {
    ImageMarkupStroke stroke;
    stroke.color = QColor::fromHsv((index * 37) % 360, 220, 230).rgba();
    stroke.width = 3 / 979.0;
    for (int p = 0; p < points; ++p) {
        // The lower bound of 1 avoids dividing by zero for a stroke of a single point, which then
        // sits at t = 0.
        const double t = double(p) / std::max(1, points - 1);
        stroke.points.append(QPointF(0.05 + 0.9 * t, 0.1 + 0.8 * ((index % 20) / 20.0) +
                                                         0.03 * std::sin(t * 12 + index)));
    }
    return stroke;
}

// Runs one export and reports its time and the longest stall of the UI thread.
void benchExport(const char* label, const QString& path, bool markedUp, qint64 goalMs) {
    // A new container for each call, and the label in the key, keep the edits of one run out of
    // the next.
    ProviderContainer container;
    const ImageMarkupEditorKey key{QStringLiteral("bench"), label};
    ProviderSubscription keep =
        container.listen(imageEditNotifierProvider(key), [](const ImageEditState&) {});
    ImageEditNotifier& notifier = container.read(imageEditNotifierProvider(key));
    notifier.load(
        {ImageEditItem{path, QStringLiteral("photo.jpg"), QFile(path).size(), FileSource::camera}},
        10, false);
    if (markedUp) {
        for (int i = 0; i < 50; ++i) {
            notifier.addStroke(wavyStroke(i, 40));
        }
        for (int i = 0; i < 3; ++i) {
            notifier.beginTextEntry(QPointF(0.3 + 0.2 * i, 0.3 + 0.2 * i));
            notifier.commitText(QStringLiteral("Caption number %1 on the photo").arg(i));
        }
        for (const char* asset : {"assets/images/stickers/original/done.webp",
                                  "assets/images/stickers/original/angry.webp"}) {
            // Waited for here, before the clock starts, so loading a sticker isn't counted as
            // export time. A failure is printed and the run goes on without that sticker.
            if (!runTask(notifier.addSticker(QString::fromLatin1(asset)))) {
                std::printf("sticker did not load\n");
            }
        }
        notifier.beginCropDrag();
        notifier.dragHandle(CropHandle::bottomRight, QPointF(-0.1, -0.1), 4.0 / 3.0);
    } else {
        notifier.rotate(4.0 / 3.0);
    }

    qint64 longestStall = 0;
    QElapsedTimer beat;
    beat.start();
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Ticks are due 1 ms apart, so the rest of the gap is lateness: 9 ms between two ticks
        // counts as a stall of 8 ms, just within the goal.
        longestStall = std::max(longestStall, beat.elapsed() - 1);
        beat.restart();
    });
    ticker.start();
    QElapsedTimer timer;
    timer.start();
    // The ticker fires only while the event loop turns, so this wait has to keep processing
    // events. It gives up after 60 seconds, and done is then empty.
    const auto done = runTask(notifier.exportImages(), 60000);
    const qint64 elapsed = timer.elapsed();
    ticker.stop();
    const ImageEditState& state = notifier.state();
    if (!done || !state.exported) {
        std::printf("%s: export failed: %s\n", label,
                    state.failure ? qPrintable(state.failure->message) : "timed out");
        return;
    }
    std::printf("%s: %lld ms (goal < %lld), longest UI stall %lld ms (goal <= %lld)\n", label,
                static_cast<long long>(elapsed), static_cast<long long>(goalMs),
                static_cast<long long>(longestStall),
                static_cast<long long>(kMarkupAllowedStallMs));
    // Deletes the exported copy, not the source photo, which the next run loads again.
    QFile::remove(state.exported->first().path);
}

void benchStrokeFrame() {
    const QSizeF size(1280, 800);
    QList<ImageMarkupStroke> strokes;
    for (int i = 0; i < 200; ++i) {
        strokes.append(wavyStroke(i, 100));
    }
    QImage frame(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    // Returns the mean milliseconds per frame. Clearing the image and opening the painter are
    // included in each figure.
    const auto perFrame = [&frame](const std::function<void(QPainter&)>& draw, int frames) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < frames; ++i) {
            frame.fill(Qt::transparent);
            // Ends with each round, so no painter is active on the image when the next round
            // clears it.
            QPainter canvas(&frame);
            draw(canvas);
        }
        return timer.nsecsElapsed() / 1e6 / frames;
    };
    const ImageMarkupPainter all{strokes};
    std::printf("200 strokes of 100 points, 1280 x 800, every stroke rasterised: %.2f ms per "
                "frame (goal < 4)\n",
                perFrame([&](QPainter& canvas) { all.paint(canvas, size); }, 20));

    StrokeLayerCache cache;
    {
        // This untimed paint fills the cache, so the next figure shows repeated frames only. The
        // braces end the painter first, because an image can have just one active painter at a
        // time.
        QPainter canvas(&frame);
        cache.paint(canvas, all, size);
    }
    std::printf("  through StrokeLayerCache, list unchanged: %.2f ms per frame\n",
                perFrame([&](QPainter& canvas) { cache.paint(canvas, all, size); }, 200));
    QList<ImageMarkupStroke> growing = strokes;
    const double grown = perFrame(
        [&](QPainter& canvas) {
            // The current size serves as the index, so the added strokes continue with 200, 201
            // and so on, up to 250 strokes after 50 frames. Building the stroke is part of the
            // frame's time.
            growing.append(wavyStroke(int(growing.size()), 100));
            cache.paint(canvas, ImageMarkupPainter{growing}, size);
        },
        50);
    std::printf("  through StrokeLayerCache, one stroke added per frame: %.2f ms per frame\n",
                grown);
}

} // namespace

int main(int argc, char** argv) {
    // The platform is read when QApplication is constructed, so it has to be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application, so the folder is removed after the application is gone.
    QTemporaryDir temporary;
    // The edited copies go to the private folder under TMPDIR.
    qputenv("TMPDIR", temporary.path().toUtf8());
    QApplication app(argc, argv);
    // One core: the export's workers run one at a time.
    QThreadPool::globalInstance()->setMaxThreadCount(1);

    benchCropSteps();
    const QString path = temporary.filePath(QStringLiteral("photo.jpg"));
    {
        // The block closes the file, which flushes it, before benchExport reads its size and loads
        // it.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(benchPhotoJpeg());
    }
    // A first run warms the codecs and fonts; the second is the figure.
    benchExport("warm-up", path, true, 600);
    benchExport("export with markup (4000 x 3000 JPEG)", path, true, 600);
    benchExport("export rotated only (4000 x 3000 JPEG)", path, false, 350);
    benchStrokeFrame();
    return 0;
}
