// The markup editor page: opening it over 10 photos of 12 MP (push to the first painted
// frame; goal < 120 ms: sizes come from the headers, thumbnails and the photo decode off the
// UI thread), the time until the current photo shows, and one repaint of the preview's
// layers during a crop drag and during a pen stroke over 100 strokes (cached photo and stroke
// layers; goal < 4 ms each). Offscreen, 1280 × 800. Run: taskset -c 3 bench_image_markup_editor.
#include "bench_photo.h"
#include "features/image_markup/presentation/pages/image_markup_editor_page.h"
#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/image_edit_preview.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Tells when the page or anything on it first paints (its children cover it whole).
class FirstFrame : public QObject {
public:
    explicit FirstFrame(QWidget* page) : page_(page) { qApp->installEventFilter(this); }
    ~FirstFrame() override { qApp->removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget &&
            (widget == page_ || page_->isAncestorOf(widget))) {
            painted = true;
        }
        return false;
    }

private:
    QWidget* page_;
};

void spinUntil(const std::function<bool()>& done, int maxMs = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < maxMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::usleep(200);
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

ImageMarkupStroke stroke(int index) {
    ImageMarkupStroke s;
    s.color = QColor::fromHsv((index * 37) % 360, 220, 230).rgba();
    s.width = 4 / 979.0;
    for (int p = 0; p < 60; ++p) {
        const double t = p / 59.0;
        s.points.append(QPointF(0.05 + 0.9 * t, 0.05 + 0.9 * ((index % 25) / 25.0) +
                                                    0.02 * std::sin(t * 10 + index)));
    }
    return s;
}

// One paint of the preview's layers, as the crop drag or the pen asks for it.
double repaintMs(ImageEditPreview* preview) {
    QWidget* canvas = preview->canvas();
    QElapsedTimer timer;
    timer.start();
    canvas->repaint();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir temporary;
    qputenv("TMPDIR", temporary.path().toUtf8());
    QApplication app(argc, argv);
    Navigator::setAnimationsEnabled(false);
    const QByteArray jpeg = benchPhotoJpeg();
    QList<ImageEditItem> items;
    for (int i = 0; i < 10; ++i) {
        const QString path = temporary.filePath(QStringLiteral("photo%1.jpg").arg(i));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(jpeg);
        items.append(ImageEditItem{path, QStringLiteral("photo%1.jpg").arg(i), jpeg.size(),
                                   FileSource::camera});
    }
    ProviderContainer container;
    Navigator navigator;
    navigator.resize(1280, 800);
    navigator.setHome(new QLabel(QStringLiteral("chat")));
    navigator.show();
    QCoreApplication::processEvents();

    std::vector<double> firstFrames;
    std::vector<double> photoShown;
    for (int run = 0; run < 4; ++run) {
        const ImageMarkupEditorKey key{QStringLiteral("bench"), QString::number(run)};
        QElapsedTimer timer;
        timer.start();
        TaskResult<ImageMarkupResult> editing(
            ImageMarkupEditorPage::push(container, items, &navigator, key, 10, {}, true, false));
        auto* route = qobject_cast<PageRoute*>(navigator.currentRoute());
        auto* page = route ? qobject_cast<ImageMarkupEditorPage*>(route->page()) : nullptr;
        if (!page) {
            std::printf("the editor did not open\n");
            return 1;
        }
        FirstFrame frame(page);
        spinUntil([&] { return frame.painted; });
        const double first = timer.nsecsElapsed() / 1e6;
        spinUntil([&] {
            return page->preview() && page->preview()->clipBox()->isVisible() &&
                   page->preview()->canvasPaints() > 0;
        });
        const double shown = timer.nsecsElapsed() / 1e6;
        if (run > 0) { // the first run warms the codecs and fonts
            firstFrames.push_back(first);
            photoShown.push_back(shown);
        }
        if (run == 3) {
            ImageEditNotifier& notifier = container.read(imageEditNotifierProvider(key));
            // Let the photo decode land, so the frames below draw it from its cached layer.
            spinUntil([] { return false; }, 1500);
            notifier.setTool(MarkupTool::crop);
            QCoreApplication::processEvents();
            repaintMs(page->preview());
            std::vector<double> crop;
            notifier.beginCropDrag();
            for (int i = 0; i < 60; ++i) {
                notifier.moveCrop(QPointF(i % 2 ? 0.002 : -0.002, 0.001));
                crop.push_back(repaintMs(page->preview()));
            }
            notifier.closeCrop();
            for (int i = 0; i < 100; ++i) {
                notifier.addStroke(stroke(i));
            }
            notifier.setTool(MarkupTool::draw);
            QCoreApplication::processEvents();
            repaintMs(page->preview());
            std::vector<double> pen;
            for (int i = 0; i < 60; ++i) {
                pen.push_back(repaintMs(page->preview()));
            }
            std::printf("preview repaint during a crop drag (cached layers): %.2f ms median "
                        "(goal < 4)\n",
                        median(crop));
            std::printf("preview repaint over 100 strokes (cached layers): %.2f ms median "
                        "(goal < 4)\n",
                        median(pen));
        }
        navigator.popUntilFirst();
        spinUntil([&] { return editing.isDone(); });
        QCoreApplication::processEvents();
    }
    std::printf("editor over 10 photos of 12 MP, push to first frame: %.1f ms median (goal < "
                "120)\n",
                median(firstFrames));
    std::printf("  push to the current photo laid out: %.1f ms median\n", median(photoShown));
    return 0;
}
